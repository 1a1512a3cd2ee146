// Size and attribute cell texts.
#include "filelist/rows/ColumnText.h"

namespace {

std::uint64_t SizeInKilobytes(std::uint64_t size)
{
    if (size >= 1 && size <= 0x3FFFFFFF)   // below 1 GiB: rounded up
        return (size + 1023) >> 10;
    return size >> 10;
}

}   // namespace

int FormatSizeText(std::uint64_t size, char* out, std::size_t outSize)
{
    if (outSize == 0)
        return 0;
    char digits[SizeTextSize];
    int count = 0;
    std::uint64_t n = SizeInKilobytes(size);
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    static const char suffix[] = " KB";
    std::size_t limit = outSize - 1;
    std::size_t length = 0;
    while (count > 0 && length < limit)
        out[length++] = digits[--count];
    for (const char* s = suffix; *s && length < limit; ++s)
        out[length++] = *s;
    out[length] = 0;
    return static_cast<int>(length);
}

int FormatAttributeText(std::uint32_t attributes, char* out, std::size_t outSize)
{
    if (outSize == 0)
        return 0;
    std::size_t length = 0;
    for (const AttributeLetter& entry : attributeLetters) {
        if ((attributes & entry.mask) && length + 1 < outSize)
            out[length++] = entry.letter;
    }
    out[length] = 0;
    return static_cast<int>(length);
}
