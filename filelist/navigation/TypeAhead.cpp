// Type-ahead search over a list's display positions.
#include "filelist/navigation/TypeAhead.h"

namespace {
std::int32_t Search(std::size_t count, std::size_t start, std::u16string_view prefix, bool wrap, RowPrefixTest test,
                    void* context)
{
    for (std::size_t i = start; i < count; ++i)
        if (test(context, i, prefix))
            return static_cast<std::int32_t>(i);
    for (std::size_t i = 0; wrap && i < start && i < count; ++i)
        if (test(context, i, prefix))
            return static_cast<std::int32_t>(i);
    return -1;
}

bool IsOneCharacterRepeated(std::u16string_view text)
{
    if (text.size() < 2)
        return false;
    for (char16_t c : text)
        if (c != text[0])
            return false;
    return true;
}
}   // namespace

std::int32_t FindRowByPrefix(std::size_t count, std::size_t start, std::u16string_view prefix, bool wrap,
                             RowPrefixTest test, void* context)
{
    if (count == 0 || !test)
        return -1;
    if (start >= count)
        start = 0;
    std::int32_t found = Search(count, start, prefix, wrap, test, context);
    if (found >= 0 || !IsOneCharacterRepeated(prefix))
        return found;
    std::size_t next = start + 1 < count ? start + 1 : 0;
    return Search(count, next, std::u16string_view(prefix.data(), 1), wrap || next == 0, test, context);
}
