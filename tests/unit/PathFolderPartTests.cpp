#include <gtest/gtest.h>
#include <string>
#include "filelist/PathFolderPart.h"

namespace {
std::string FolderPart(const char* path, std::size_t size = 260)
{
    char out[600];
    PathFolderPart(path, out, size);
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
