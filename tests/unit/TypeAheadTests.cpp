// Searches over display positions: what the documented search flags ask for, where a search
// begins, and the row found.
#include "filelist/navigation/TypeAhead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Rows {
    std::vector<std::u16string> names;
    bool whole;
};

bool Matches(void* context, std::size_t position, std::u16string_view text)
{
    const auto* rows = static_cast<const Rows*>(context);
    std::u16string_view name = rows->names[position];
    return rows->whole ? name == text : name.size() >= text.size() && name.compare(0, text.size(), text) == 0;
}

TEST(ReadFindFlags, AnswersEachDocumentedCombination)
{
    struct Case {
        std::uint32_t flags;
        FindMatch match;
        bool wrap;
    } cases[] = {
        {FindWhole, FindMatch::Whole, false},
        {FindPrefix, FindMatch::Prefix, false},
        {FindSubstring, FindMatch::Prefix, false},   // the same as LVFI_PARTIAL
        {FindSubstring | FindWhole, FindMatch::Prefix, false},
        {FindPrefix | FindWhole | FindWrap, FindMatch::Prefix, true},
        {FindWrap, FindMatch::Whole, true},   // alone: a string search
        {FindWhole | FindWrap, FindMatch::Whole, true},
        {FindByData | FindPrefix | FindWrap, FindMatch::Data, false},   // all other flags ignored
        {FindNearestXY | FindPrefix, FindMatch::Nothing, false},
        {0, FindMatch::Nothing, false},
    };
    for (const Case& c : cases) {
        FindRequest request = ReadFindFlags(c.flags);
        EXPECT_EQ(request.match, c.match) << c.flags;
        EXPECT_EQ(request.wrap, c.wrap) << c.flags;
    }
}

TEST(FirstPositionOfSearch, AfterTheStartForMessagesAtItForTypeAhead)
{
    EXPECT_EQ(FirstPositionOfSearch(-1, false), 0u);
    EXPECT_EQ(FirstPositionOfSearch(0, false), 1u);
    EXPECT_EQ(FirstPositionOfSearch(3, false), 4u);
    EXPECT_EQ(FirstPositionOfSearch(-1, true), 0u);
    EXPECT_EQ(FirstPositionOfSearch(3, true), 3u);
}

TEST(FindRow, FromTheFirstPositionWrappingWhenAsked)
{
    Rows rows{{u"..", u"ab", u"b1", u"ab", u"b2"}, false};
    struct Case {
        std::size_t first;
        const char16_t* text;
        bool wrap;
        bool stepOnRepeat;
        std::int32_t row;
    } cases[] = {
        {0, u"ab", false, false, 1},  {2, u"ab", false, false, 3},
        {4, u"ab", false, false, -1}, {4, u"ab", true, false, 1},   // wraps to the top
        {5, u"ab", false, false, -1},                               // past the last row without wrap: none
        {5, u"ab", true, false, 1},   {2, u"b", true, false, 2},    // the first position itself counts
        {3, u"bb", true, true, 4},                                  // a repeated letter steps to the next row with it
        {3, u"bb", true, false, -1},                                // only in type-ahead
        {0, u"z", true, true, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindRow(rows.names.size(), c.first, c.text, c.wrap, c.stepOnRepeat, Matches, &rows), c.row)
            << c.first << " " << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(FindRow(0, 0, u"a", true, true, Matches, &rows), -1);
}

TEST(FindRow, ARepeatedCharacterOutsideThePlaneIsOneCharacter)
{
    Rows rows{{u"\U00020B9Fx", u"a", u"\U00020B9Fy"}, false};
    EXPECT_EQ(FindRow(rows.names.size(), 1, u"\U00020B9F\U00020B9F", true, true, Matches, &rows), 2);
}

}   // namespace
