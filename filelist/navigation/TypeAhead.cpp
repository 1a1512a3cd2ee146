// Searches over a list's display positions.
#include "filelist/navigation/TypeAhead.h"

namespace {
std::int32_t Search(std::size_t count, std::size_t first, std::u16string_view text, bool wrap, RowMatchTest test,
                    void* context)
{
    for (std::size_t i = first; i < count; ++i)
        if (test(context, i, text))
            return static_cast<std::int32_t>(i);
    for (std::size_t i = 0; wrap && i < first && i < count; ++i)
        if (test(context, i, text))
            return static_cast<std::int32_t>(i);
    return -1;
}

// The length of the first character: a surrogate pair is one.
std::size_t FirstCharacterLength(std::u16string_view text)
{
    bool pair = text.size() >= 2 && text[0] >= 0xD800 && text[0] <= 0xDBFF && text[1] >= 0xDC00 && text[1] <= 0xDFFF;
    return pair ? 2 : 1;
}

bool IsOneCharacterRepeated(std::u16string_view text)
{
    if (text.empty())
        return false;
    std::size_t length = FirstCharacterLength(text);
    if (text.size() < 2 * length || text.size() % length != 0)
        return false;
    const std::u16string_view character(text.data(), length);
    for (std::size_t i = length; i < text.size(); i += length)
        if (std::u16string_view(text.data() + i, length) != character)
            return false;
    return true;
}
}   // namespace

FindRequest ReadFindFlags(std::uint32_t flags)
{
    if (flags & FindNearestXY)
        return {FindMatch::Nothing, false};   // positions are the list view's, not the rows'
    if (flags & FindByData)
        return {FindMatch::Data, false};
    bool wrap = (flags & FindWrap) != 0;
    if (flags & (FindPrefix | FindSubstring))
        return {FindMatch::Prefix, wrap};
    if (flags & (FindWhole | FindWrap))
        return {FindMatch::Whole, wrap};
    return {FindMatch::Nothing, false};
}

std::size_t FirstPositionOfSearch(std::int32_t start, bool typeAhead)
{
    if (start < 0)
        return 0;
    return static_cast<std::size_t>(start) + (typeAhead ? 0 : 1);
}

std::int32_t FindRow(std::size_t count, std::size_t first, std::u16string_view text, bool wrap, bool stepOnRepeat,
                     RowMatchTest test, void* context)
{
    if (count == 0 || !test)
        return -1;
    if (first >= count) {
        if (!wrap)
            return -1;
        first = 0;
    }
    std::int32_t found = Search(count, first, text, wrap, test, context);
    if (found >= 0 || !stepOnRepeat || !IsOneCharacterRepeated(text))
        return found;
    std::size_t next = first + 1 < count ? first + 1 : 0;
    return Search(count, next, std::u16string_view(text.data(), FirstCharacterLength(text)), wrap || next == 0, test,
                  context);
}
