// The text-return protocol: pure, called from the export shells on any thread.
#include "plugin/TextReturn.h"
#include <cstring>

std::int32_t ReturnText(const char* text, char* buffer, std::int32_t* size) noexcept
{
    if (!size)
        return -1;   // nowhere to report the length
    std::size_t textLength = text ? std::strlen(text) : 0;
    std::int32_t length = textLength > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(textLength);
    if (*size < length) {
        *size = length;
        return -1;
    }
    if (!buffer)
        return -1;   // a large enough size but no buffer: nothing can be written
    std::memcpy(buffer, text ? text : "", static_cast<std::size_t>(length));
    buffer[length] = '\0';
    return length;
}
