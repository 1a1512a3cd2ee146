#include <gtest/gtest.h>
#include <string>
#include "filelist/rows/RowPath.h"

namespace {
constexpr char Documents[] = "C:\\users\\me\\Documents\\";

std::string Compose(const char* folder, std::int32_t kind, const char* name, std::size_t size = RowPathSize)
{
    char out[RowPathSize];
    ComposeRowPath(folder, kind, name, Documents, out, size);
    return out;
}
}   // namespace

TEST(RowPath, ComposesThePathOfEachKindOfRow)
{
    struct {
        const char* folder;
        std::int32_t kind;
        const char* name;
        const char* path;
    } cases[] = {
        {"C:\\Docs\\", File, "a.txt", "C:\\Docs\\a.txt"},
        {"C:\\Docs\\", File, " a.txt ", "C:\\Docs\\ a.txt "},
        {"C:\\Docs\\", Folder, "Sub", "C:\\Docs\\Sub\\"},
        {"C:\\Docs\\", Folder, " old", "C:\\Docs\\ old\\"},   // the entry's own name, blanks and all
        {"C:\\Docs\\", Folder, "  two  ", "C:\\Docs\\  two  \\"},
        {"C:\\Docs\\", ParentFolder, "..", "C:\\Docs\\.."},
        {"C:\\", ParentToDrives, "..", "C:\\.."},
        {Documents, ParentToDrives, "..", "C:\\users\\me\\Documents\\.."},
        {"", 2, "Local Disk (C:)", "C:\\"},   // a drive: its root, whatever it is called
        {"", 25, "Z:\\", "Z:\\"},
        {"", MyDocuments, "Documents", Documents},
        {"C:\\Docs\\", 254, "x", "C:\\Docs\\"},   // no such kind: the folder
        {"C:\\Docs\\", File, "", ""},             // an entry with no name that opens it: no path
        {"C:\\Docs\\", Folder, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Compose(c.folder, c.kind, c.name), c.path) << c.folder << " + " << c.name;
}

TEST(RowPath, HoldsAFullFolderAndNameAndIsBounded)
{
    std::string folder = "C:\\" + std::string(255, 'f') + "\\";   // 259 characters
    std::string name(259, 'n');
    EXPECT_EQ(Compose(folder.c_str(), Folder, name.c_str()), folder + name + "\\");
    EXPECT_EQ(Compose("C:\\Docs\\", File, "abc", 9), "C:\\Docs\\");
    EXPECT_EQ(Compose("C:\\Docs\\", Folder, "abc", 12), "C:\\Docs\\abc");
    EXPECT_EQ(Compose("", 2, "", 3), "C:");
    char untouched = 'x';
    ComposeRowPath("C:\\", File, "a", Documents, &untouched, 0);
    EXPECT_EQ(untouched, 'x');
}
