#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "events/DroppedFiles.h"

namespace {
class DroppedFilesTest : public ::testing::Test {
protected:
    void TearDown() override { ReleaseDroppedFiles(); }

    static void Drop(const std::vector<std::string>& names)
    {
        ResetDroppedFiles();
        for (const std::string& name : names) {
            char* entry = AppendDroppedFile(name.size());
            ASSERT_NE(entry, nullptr);
            std::memcpy(entry, name.data(), name.size());
        }
    }
    static std::vector<std::string> HandOut()
    {
        std::vector<std::string> names;
        for (const char* name = NextDroppedFile(); name; name = NextDroppedFile())
            names.push_back(name);
        return names;
    }
};
}

TEST_F(DroppedFilesTest, HandsOutEveryNameInOrderThenTheEnd)
{
    std::vector<std::string> names = {"C:\\a.txt", "", "C:\\Sub"};   // "": a file without an ANSI name
    Drop(names);
    EXPECT_EQ(DroppedFileCount(), 3u);
    EXPECT_EQ(HandOut(), names);
    EXPECT_EQ(DroppedFileCount(), 0u);   // emptied at the end
    EXPECT_EQ(NextDroppedFile(), nullptr);
}

TEST_F(DroppedFilesTest, ASecondDropStartsWithItsOwnFirstName)
{
    Drop({"C:\\a", "C:\\b"});
    EXPECT_EQ(HandOut(), (std::vector<std::string>{"C:\\a", "C:\\b"}));
    Drop({"D:\\x"});
    EXPECT_EQ(HandOut(), (std::vector<std::string>{"D:\\x"}));
}

TEST_F(DroppedFilesTest, ADropDuringAHandOutRestartsAtItsFirstName)
{
    Drop({"C:\\a", "C:\\b", "C:\\c"});
    EXPECT_STREQ(NextDroppedFile(), "C:\\a");
    Drop({"D:\\x", "D:\\y"});   // arrives while the earlier names are being handed out
    EXPECT_EQ(HandOut(), (std::vector<std::string>{"D:\\x", "D:\\y"}));
}

TEST_F(DroppedFilesTest, NoFilesAndLongNames)
{
    Drop({});
    EXPECT_EQ(NextDroppedFile(), nullptr);
    std::string longName = "C:\\" + std::string(400, 'n');
    Drop({longName});
    EXPECT_EQ(HandOut(), (std::vector<std::string>{longName}));
}

TEST_F(DroppedFilesTest, GrowsPastItsFirstCapacity)
{
    std::vector<std::string> names;
    for (int i = 0; i < 100; ++i)
        names.push_back("C:\\f" + std::to_string(i));
    Drop(names);
    EXPECT_EQ(HandOut(), names);
}
