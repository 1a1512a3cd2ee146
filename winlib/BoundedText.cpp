// Bounded text copies.
#include "winlib/BoundedText.h"
#include <cstring>

namespace {
template <typename Unit> std::size_t CopyUnits(Unit* out, std::size_t outSize, const Unit* text, std::size_t size)
{
    if (!out || outSize == 0)
        return 0;
    std::size_t length = size < outSize ? size : outSize - 1;
    if (length)
        std::memmove(out, text, length * sizeof(Unit));
    out[length] = 0;
    return length;
}
}   // namespace

std::size_t CopyBounded(char* out, std::size_t outSize, std::string_view text)
{
    return CopyUnits(out, outSize, text.data(), text.size());
}

std::size_t CopyBounded(char16_t* out, std::size_t outSize, std::u16string_view text)
{
    return CopyUnits(out, outSize, text.data(), text.size());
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
