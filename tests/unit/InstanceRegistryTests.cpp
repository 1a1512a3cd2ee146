#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/InstanceRegistry.h"

namespace {
class InstanceRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { ReleaseInstances(); }
    void TearDown() override { ReleaseInstances(); }

    static std::vector<std::string> Order()
    {
        std::vector<std::string> names;
        for (const InstanceRecord* r = FirstInstance(); r; r = r->next)
            names.push_back(r->objectName);
        return names;
    }
};
}

TEST_F(InstanceRegistryTest, EmptyRegistryFindsNothing)
{
    EXPECT_EQ(FindListControl("ListBox1"), 0);
    EXPECT_EQ(FindContainer("ListBox1"), 0);
    EXPECT_EQ(FindListControl(nullptr), 0);
    EXPECT_FALSE(RemoveInstance(7));
}

TEST_F(InstanceRegistryTest, KeysAreExactByteStrings)
{
    ASSERT_TRUE(AddInstance(101, "ListBox1", 201));
    ASSERT_TRUE(AddInstance(102, "", 202));
    struct {
        const char* name;
        std::int32_t list;
        std::int32_t container;
    } cases[] = {
        {"ListBox1", 101, 201}, {"listbox1", 0, 0}, {"ListBox1 ", 0, 0},
        {" ListBox1", 0, 0},    {"", 102, 202},     {nullptr, 102, 202},   // an absent name is the empty text
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindListControl(c.name), c.list) << (c.name ? c.name : "(null)");
        EXPECT_EQ(FindContainer(c.name), c.container) << (c.name ? c.name : "(null)");
    }
}

TEST_F(InstanceRegistryTest, AddRefusesListControlZero)
{
    EXPECT_FALSE(AddInstance(0, "A", 1));
    EXPECT_EQ(FirstInstance(), nullptr);
}

TEST_F(InstanceRegistryTest, AddInsertsAfterTheCursor)
{
    AddInstance(1, "A", 11);   // front: [A]
    AddInstance(2, "B", 12);   // after A: [A B]
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "B"}));
    FindListControl("A");      // cursor on A
    AddInstance(3, "C", 13);   // [A C B]
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "C", "B"}));
    FindListControl("nobody");   // no match: cursor on the last record
    AddInstance(4, "D", 14);     // [A C B D]
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "C", "B", "D"}));
}

TEST_F(InstanceRegistryTest, RemoveMovesTheCursorToThePreviousRecord)
{
    AddInstance(1, "A", 11);
    AddInstance(2, "B", 12);
    AddInstance(3, "C", 13);          // [A B C]
    EXPECT_TRUE(RemoveInstance(2));   // cursor on A
    AddInstance(4, "D", 14);          // [A D C]
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "D", "C"}));
    EXPECT_TRUE(RemoveInstance(1));   // first removed: cursor on no record
    AddInstance(5, "E", 15);          // front: [E D C]
    EXPECT_EQ(Order(), (std::vector<std::string>{"E", "D", "C"}));
}

TEST_F(InstanceRegistryTest, RemoveOfAnUnknownNumberChangesNoRecord)
{
    AddInstance(1, "A", 11);
    AddInstance(2, "B", 12);
    EXPECT_FALSE(RemoveInstance(99));
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(InstanceRegistryTest, InstancesAreFoundIndependentlyAndSurviveEachOthersRemoval)
{
    AddInstance(1, "ListBox2", 11);
    AddInstance(2, "ListBox1", 12);
    EXPECT_EQ(FindListControl("ListBox1"), 2);
    EXPECT_EQ(FindListControl("ListBox2"), 1);
    EXPECT_TRUE(RemoveInstance(1));
    EXPECT_EQ(FindListControl("ListBox2"), 0);
    EXPECT_EQ(FindContainer("ListBox1"), 12);
}

TEST_F(InstanceRegistryTest, OnlyTheFirstOfTwoEqualNamesIsFound)
{
    AddInstance(1, "X", 11);
    FindListControl("nobody");   // cursor on the last record
    AddInstance(2, "X", 12);     // [X(1) X(2)]
    EXPECT_EQ(FindListControl("X"), 1);
    EXPECT_TRUE(RemoveInstance(1));
    EXPECT_EQ(FindListControl("X"), 2);
}

TEST_F(InstanceRegistryTest, TheNameIsCopied)
{
    char name[] = "ListBox1";
    AddInstance(1, name, 2);
    name[0] = 'X';
    EXPECT_EQ(FindListControl("ListBox1"), 1);
}
