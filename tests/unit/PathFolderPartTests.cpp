#include <gtest/gtest.h>
#include <string>
#include "filelist/PathFolderPart.h"
#include "tests/unit/LeadByteRules.h"

namespace {
std::string FolderPart(const char* path, std::size_t size = 260, LeadByteRule isLead = NoLeadBytes)
{
    char out[600];
    PathFolderPart(path, out, size, isLead);
    return out;
}
}

TEST(PathFolderPart, KeepsEverythingUpToTheLastSeparator)
{
    struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"C:\\Docs\\", "C:\\Docs\\"},
        {"C:\\Docs", "C:\\"},
        {"C:\\Docs\\readme.txt", "C:\\Docs\\"},
        {"C:", ""},
        {"", ""},
        {"readme.txt", ""},
        {"C:/Docs/a.txt", "C:/Docs/"},
        {"C:\\Docs/Sub\\x", "C:\\Docs/Sub\\"},
        {"\"C:\\Docs\\a.txt\"", "C:\\Docs\\"},      // leading quote skipped, closing one cut off
        {"\"\"C:\\x", "\"C:\\"},                    // only one quote is skipped
        {"C:\\Docs\\|D:\\Other\\", "C:\\Docs\\"},   // the scan stops at "|"
        {"|C:\\", ""},
        {"\\", "\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
    EXPECT_EQ(FolderPart(nullptr), "");
}

TEST(PathFolderPart, ALongFolderIsCutBackToASeparatorThatFits)
{
    std::string path = "C:\\" + std::string(300, 'a') + "\\b\\";
    EXPECT_EQ(FolderPart(path.c_str()), "C:\\");
    std::string fits = "C:\\" + std::string(250, 'a') + "\\" + std::string(20, 'b') + "\\";
    EXPECT_EQ(FolderPart(fits.c_str()), "C:\\" + std::string(250, 'a') + "\\");
    EXPECT_EQ(FolderPart("C:\\ab\\", 4), "C:\\");   // "C:\ab\" needs 7 bytes
    EXPECT_EQ(FolderPart("C:\\ab\\", 7), "C:\\ab\\");
}

TEST(PathFolderPart, StepsOverTheSecondBytesOfDoubleByteCharacters)
{
    struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"C:\\\x95\x5C\x8E\xA6\\a.txt", "C:\\\x95\x5C\x8E\xA6\\"},   // a file in the folder "to show"
        {"C:\\\x83\x5C", "C:\\"},                                    // "So": its 0x5C is no separator
        {"C:\\\x83\x7C\x83\x43\\", "C:\\\x83\x7C\x83\x43\\"},        // "Po-i": its 0x7C is no bar
        {"C:\\\x83\x5C\\|D:\\", "C:\\\x83\x5C\\"},                   // a real bar still ends the scan
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderPart(c.path, 260, ShiftJisLeadByte), c.folder) << c.path;
}
