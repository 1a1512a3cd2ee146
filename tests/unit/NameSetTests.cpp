#include <gtest/gtest.h>

#include <string>

#include "filelist/rows/NameSet.h"

TEST(NameSet, AnswersTrueOnlyForTheFirstInsertionOfAName)
{
    NameSet names;
    EXPECT_TRUE(names.InsertIfAbsent("a.txt"));
    EXPECT_TRUE(names.InsertIfAbsent("A.txt"));   // byte-exact
    EXPECT_TRUE(names.InsertIfAbsent("a.txt2"));
    EXPECT_TRUE(names.InsertIfAbsent("a.tx"));
    EXPECT_TRUE(names.InsertIfAbsent(""));
    EXPECT_FALSE(names.InsertIfAbsent("a.txt"));
    EXPECT_FALSE(names.InsertIfAbsent(""));
    EXPECT_TRUE(names.Contains("A.txt"));
    EXPECT_FALSE(names.Contains("b.txt"));
    EXPECT_EQ(names.Count(), 5u);

    names.Clear();
    EXPECT_EQ(names.Count(), 0u);
    EXPECT_FALSE(names.Contains("a.txt"));
    EXPECT_FALSE(names.Contains(""));
    EXPECT_TRUE(names.InsertIfAbsent("a.txt"));
}

TEST(NameSet, ComparesEmbeddedNulAndHighBytes)
{
    NameSet names;
    EXPECT_TRUE(names.InsertIfAbsent(std::string_view("a\0b", 3)));
    EXPECT_TRUE(names.InsertIfAbsent(std::string_view("a\0c", 3)));
    EXPECT_TRUE(names.InsertIfAbsent("\xe4\xf6\xfc"));
    EXPECT_FALSE(names.InsertIfAbsent(std::string_view("a\0b", 3)));
    EXPECT_FALSE(names.InsertIfAbsent("\xe4\xf6\xfc"));
}

TEST(NameSet, Holds100000NamesThroughGrowthAndReuse)
{
    NameSet names;
    const std::string longTail(240, 'z');
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 100000; ++i) {
            std::string name = "File" + std::to_string(i) + (i % 1000 == 0 ? longTail : ".txt");
            ASSERT_TRUE(names.InsertIfAbsent(name)) << name;
        }
        EXPECT_EQ(names.Count(), 100000u);
        for (int i = 0; i < 100000; i += 7) {
            std::string name = "File" + std::to_string(i) + (i % 1000 == 0 ? longTail : ".txt");
            ASSERT_FALSE(names.InsertIfAbsent(name)) << name;
        }
        EXPECT_FALSE(names.Contains("File100000.txt"));
        names.Clear();
    }
}

TEST(NameSet, KeepsTheNumberOfTheFirstInsertion)
{
    NameSet names;
    for (std::uint32_t i = 0; i < 5000; ++i)
        ASSERT_TRUE(names.InsertIfAbsent("name" + std::to_string(i), i * 3));
    EXPECT_FALSE(names.InsertIfAbsent("name7", 99));
    EXPECT_TRUE(names.InsertIfAbsent("", 42));
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < 5000; i += 13) {
        ASSERT_TRUE(names.Lookup("name" + std::to_string(i), &value));
        EXPECT_EQ(value, i * 3);
    }
    ASSERT_TRUE(names.Lookup("name7", &value));
    EXPECT_EQ(value, 21u);
    ASSERT_TRUE(names.Lookup("", &value));
    EXPECT_EQ(value, 42u);
    EXPECT_FALSE(names.Lookup("name5000", &value));
}
