#include <gtest/gtest.h>
#include <string>
#include "events/SelectedItemPath.h"
#include "tests/unit/LeadByteRules.h"

namespace {
std::string Compose(const char* folder, std::int32_t state, const char* name, std::size_t size = SelectedPathSize,
                    LeadByteRule isLead = NoLeadBytes)
{
    char out[SelectedPathSize];
    ComposeSelectedItemPath(folder, state, name, out, size, isLead);
    return out;
}
}

TEST(SelectedItemPath, ComposesThePathOfEachKindOfRow)
{
    struct {
        const char* folder;
        std::int32_t state;
        const char* name;
        const char* path;
    } cases[] = {
        {"C:\\Docs\\", 5, "a.txt", "C:\\Docs\\a.txt"},
        {"C:\\Docs\\", 1, "a.txt", "C:\\Docs\\a.txt"},
        {"C:\\Docs\\", 6, "Sub", "C:\\Docs\\Sub\\"},
        {"C:\\Docs\\", 6, "  Sub  ", "C:\\Docs\\Sub\\"},   // blanks around a folder name go
        {"C:\\Docs\\", 6, "..", "C:\\Docs\\.."},
        {"C:\\Docs\\", 2, " .. ", "C:\\Docs\\.."},
        {"C:\\", 6, "..", "C:\\.."},
        {"", 6, "C:\\", "C:\\"},   // drive root: one backslash
        {"", 6, "C:\\users\\me\\Documents\\", "C:\\users\\me\\Documents\\"},
        {"C:\\Docs\\", 0, "x", "C:\\Docs\\"},   // any other state: the folder
        {"C:\\Docs\\", 3, "x", "C:\\Docs\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Compose(c.folder, c.state, c.name), c.path) << c.folder << " + " << c.name;
}

TEST(SelectedItemPath, HoldsAFullFolderAndNameAndIsBounded)
{
    std::string folder = "C:\\" + std::string(255, 'f') + "\\";   // 259 characters
    std::string name(259, 'n');
    EXPECT_EQ(Compose(folder.c_str(), 6, name.c_str()), folder + name + "\\");
    EXPECT_EQ(Compose("C:\\Docs\\", 5, "abc", 9), "C:\\Docs\\");
}

TEST(SelectedItemPath, ReadsDoubleByteNames)
{
    // A folder named "So" ends in the byte 0x5C: it still gets its own backslash.
    EXPECT_EQ(Compose("C:\\x\\", 6, "\x83\x5C", SelectedPathSize, ShiftJisLeadByte), "C:\\x\\\x83\x5C\\");
    EXPECT_EQ(Compose("C:\\\x95\x5C\\", 6, "Sub", SelectedPathSize, ShiftJisLeadByte), "C:\\\x95\x5C\\Sub\\");
    // Cut between characters, never inside one.
    EXPECT_EQ(Compose("C:\\", 5, "\x83\x5C\x83\x5C", 7, ShiftJisLeadByte), "C:\\\x83\x5C");
}
