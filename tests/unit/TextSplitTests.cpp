#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "filelist/TextSplit.h"
#include "tests/unit/LeadByteRules.h"

namespace {

struct ListTextCase {
    const char* text;
    const char* folderBefore;
    const char* patternBefore;
    const char* folderAfter;
    const char* patternAfter;
};

class Parts {
public:
    Parts(const char* folderText, const char* patternText)
    {
        std::memset(folder, 'x', sizeof folder);
        std::memset(pattern, 'y', sizeof pattern);
        std::strcpy(folder, folderText);
        std::strcpy(pattern, patternText);
    }
    char folder[PathBufferSize];
    char pattern[PathBufferSize];
};

template <std::size_t N> void ExpectParts(const ListTextCase (&cases)[N], LeadByteRule isLead)
{
    for (const ListTextCase& c : cases) {
        Parts parts(c.folderBefore, c.patternBefore);
        EXPECT_TRUE(ApplyListText(c.text, parts.folder, parts.pattern, isLead)) << (c.text ? c.text : "(null)");
        EXPECT_STREQ(parts.folder, c.folderAfter) << (c.text ? c.text : "(null)");
        EXPECT_STREQ(parts.pattern, c.patternAfter) << (c.text ? c.text : "(null)");
    }
}

}   // namespace

TEST(ApplyListText, TakesTheTextApart)
{
    const ListTextCase cases[] = {
        // null and empty: the drive list, pattern kept
        {nullptr, "C:\\Data\\", "*.txt", "", "*.txt"},
        {"", "C:\\Data\\", "*.txt", "", "*.txt"},
        // a leading backslash that is the only one is dropped
        {"\\*.txt", "C:\\Data\\", "*.*", "C:\\Data\\", "*.txt"},
        {"\\", "C:\\Data\\", "*.txt", "", "*.txt"},
        // a leading backslash followed by another is kept
        {"\\\\server\\share\\", "C:\\", "*.*", "\\\\server\\share\\", "*.*"},
        {"\\a\\b", "C:\\", "*.*", "\\a\\", "b"},
        // no backslash: pattern only
        {"*.doc", "C:\\Data\\", "*.txt", "C:\\Data\\", "*.doc"},
        {"*.txt;*.log", "", "*.*", "", "*.txt;*.log"},
        {"c:", "C:\\Data\\", "*.*", "C:\\Data\\", "c:"},
        // ending with a backslash: folder only, first character raised
        {"D:\\", "C:\\Data\\", "*.txt", "D:\\", "*.txt"},
        {"c:\\data\\", "", "*.*", "C:\\data\\", "*.*"},
        {"z:\\", "", "*.*", "Z:\\", "*.*"},
        // otherwise split after the last backslash
        {"C:\\Data\\*.txt", "", "*.*", "C:\\Data\\", "*.txt"},
        {"C:\\Windows", "", "*.*", "C:\\", "Windows"},
        {"c:\\a.b\\c*.t?t", "", "*.*", "C:\\a.b\\", "c*.t?t"},
        {"C:\\x\\;*.txt", "", "*.*", "C:\\x\\", ";*.txt"},
        // the first character is raised only from 0x61 to 0x7F
        {"\x7f:\\", "", "*.*", "\x5f:\\", "*.*"},
        {"\x80:\\", "", "*.*", "\x80:\\", "*.*"},
        {"`:\\", "", "*.*", "`:\\", "*.*"},
        {"{:\\f", "", "*.*", "[:\\", "f"},
        {"\xe4:\\", "", "*.*", "\xe4:\\", "*.*"},
        // only the first character changes
        {"c:\\dATA\\sub\\", "", "*.*", "C:\\dATA\\sub\\", "*.*"},
    };
    ExpectParts(cases, NoLeadBytes);
}

TEST(ApplyListText, ReadsSlashesAsBackslashes)
{
    const ListTextCase cases[] = {
        {"C:/x/fs/", "C:\\Old\\", "*.txt", "C:\\x\\fs\\", "*.txt"},    // a folder, pattern kept
        {"C:\\x/fs/", "C:\\Old\\", "*.txt", "C:\\x\\fs\\", "*.txt"},   // mixed separators
        {"c:/x/fs/*.txt", "", "*.*", "C:\\x\\fs\\", "*.txt"},          // a folder and its pattern
        {"//server/share/", "", "*.*", "\\\\server\\share\\", "*.*"},
        {"/*.log", "C:\\Old\\", "*.*", "C:\\Old\\", "*.log"},           // a leading one that is the only one
        {"C:\\Old\\sub/*.doc", "", "*.*", "C:\\Old\\sub\\", "*.doc"},   // SetPattern's folder part
    };
    ExpectParts(cases, NoLeadBytes);
}

TEST(ApplyListText, StepsOverTheSecondBytesOfDoubleByteCharacters)
{
    const ListTextCase cases[] = {
        {"C:\\\x83\x7C\x83\x43\\", "", "*.*", "C:\\\x83\x7C\x83\x43\\", "*.*"},   // "Po-i\"
        {"C:\\\x95\x5C\\*.txt", "", "*.*", "C:\\\x95\x5C\\", "*.txt"},
        {"C:\\\x83\x5C", "", "*.*", "C:\\", "\x83\x5C"},                       // "So" is a pattern
        {"\x83\x5C*.txt", "C:\\Old\\", "*.*", "C:\\Old\\", "\x83\x5C*.txt"},   // no separator at all
        {"C:\\\x83\x2F", "", "*.*", "C:\\", "\x83\x2F"},                       // a 0x2F after a lead byte is no "/"
    };
    ExpectParts(cases, ShiftJisLeadByte);
}

TEST(HasOneBackslash, CountsBackslashCharacters)
{
    EXPECT_TRUE(HasOneBackslash("C:\\", ShiftJisLeadByte));
    EXPECT_TRUE(HasOneBackslash("\x83\x5C\\", ShiftJisLeadByte));
    EXPECT_FALSE(HasOneBackslash("C:\\\x83\x5C\\", ShiftJisLeadByte));
    EXPECT_FALSE(HasOneBackslash("", NoLeadBytes));
}

TEST(ApplyListText, RefusesPartsLongerThan259AndChangesNothing)
{
    const std::string longName(300, 'n');
    const std::string huge(5000, 'h');
    const std::string folder259 = "C:\\" + std::string(255, 'f') + "\\";   // 259 characters
    const std::string pattern259(259, 'p');
    const std::string texts[] = {
        longName,                                // pattern only, 300
        huge,                                    // pattern only, 5000
        "C:\\" + longName + "\\",                // folder only, 305
        "C:\\" + huge + "\\*.txt",               // folder part too long
        "C:\\" + huge,                           // pattern part too long
        "C:\\" + std::string(256, 'f') + "\\",   // folder of 260
        std::string(260, 'p'),                   // pattern of 260
        "C:\\Data\\" + huge,                     // short folder, long pattern: nothing changes
        huge + "\\" + "*.txt",
    };
    for (const std::string& text : texts) {
        Parts parts("C:\\Old\\", "*.old");
        EXPECT_FALSE(ApplyListText(text.c_str(), parts.folder, parts.pattern, NoLeadBytes)) << text.size();
        EXPECT_STREQ(parts.folder, "C:\\Old\\");
        EXPECT_STREQ(parts.pattern, "*.old");
    }

    Parts parts("C:\\Old\\", "*.old");
    ASSERT_EQ(folder259.size(), 259u);
    EXPECT_TRUE(ApplyListText((folder259 + pattern259).c_str(), parts.folder, parts.pattern, NoLeadBytes));
    EXPECT_EQ(std::string(parts.folder), folder259);
    EXPECT_EQ(std::string(parts.pattern), pattern259);
}

TEST(ApplyListText, LeavesBytesAfterTheNulAlone)
{
    Parts parts("C:\\Old\\", "*.old");
    ASSERT_TRUE(ApplyListText("D:\\x\\*.t", parts.folder, parts.pattern, NoLeadBytes));
    EXPECT_EQ(parts.folder[5], 0);
    EXPECT_EQ(parts.folder[PathBufferSize - 1], 'x');
    EXPECT_EQ(parts.pattern[PathBufferSize - 1], 'y');
}

namespace {

std::vector<std::string> Split(const char* pattern, int max = MaxSubPatterns)
{
    std::string_view parts[MaxSubPatterns + 1];
    int count = SplitPatternList(pattern, parts, max, NoLeadBytes);
    return std::vector<std::string>(parts, parts + count);
}

}   // namespace

TEST(SplitPatternList, EndsAtTheFirstEmptySubPattern)
{
    using List = std::vector<std::string>;
    EXPECT_EQ(Split("*.*"), List{"*.*"});
    EXPECT_EQ(Split("*.txt;*.log"), (List{"*.txt", "*.log"}));
    EXPECT_EQ(Split("*.txt;;*.doc"), List{"*.txt"});
    EXPECT_EQ(Split(";*.txt"), List{});
    EXPECT_EQ(Split("*.txt;"), List{"*.txt"});
    EXPECT_EQ(Split(""), List{});
    EXPECT_EQ(Split(nullptr), List{});
    EXPECT_EQ(Split("a b; c"), (List{"a b", " c"}));
    EXPECT_EQ(Split("*.txt;*.*;*.txt"), (List{"*.txt", "*.*", "*.txt"}));
}

TEST(SplitPatternList, StopsAtMaxAndFitsTheLongestList)
{
    EXPECT_EQ(Split("a;b;c;d", 2), (std::vector<std::string>{"a", "b"}));
    std::string many;
    for (int i = 0; i < MaxSubPatterns; ++i)
        many += i ? ";a" : "a";
    ASSERT_LE(many.size(), static_cast<std::size_t>(PathBufferSize - 1));
    EXPECT_EQ(Split(many.c_str()).size(), static_cast<std::size_t>(MaxSubPatterns));
}
