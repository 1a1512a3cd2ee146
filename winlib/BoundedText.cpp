// Bounded text copies.
#include "winlib/BoundedText.h"
#include <cstring>

std::size_t CopyBounded(char* out, std::size_t outSize, std::string_view text)
{
    if (!out || outSize == 0)
        return 0;
    std::size_t length = text.size() < outSize ? text.size() : outSize - 1;
    if (length)
        std::memmove(out, text.data(), length);
    out[length] = 0;
    return length;
}

bool AppendWhole(char* out, std::size_t outSize, const char* text)
{
    std::size_t used = strnlen(out, outSize);
    std::size_t length = text ? std::strlen(text) : 0;
    if (used >= outSize || length >= outSize - used)
        return false;
    std::memcpy(out + used, text ? text : "", length + 1);
    return true;
}
