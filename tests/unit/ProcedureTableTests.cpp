#include <gtest/gtest.h>
#include "events/ProcedureTable.h"

TEST(ProcedureTable, RemembersReplacesAndForgets)
{
    ProcedureTable table = {};
    EXPECT_EQ(RememberedProcedure(table, 10), 0u);
    EXPECT_TRUE(RememberProcedure(table, 10, 100));
    EXPECT_TRUE(RememberProcedure(table, 20, 200));
    EXPECT_TRUE(RememberProcedure(table, 10, 101));   // the same window again: replaced
    EXPECT_EQ(table.used, 2u);
    EXPECT_EQ(RememberedProcedure(table, 10), 101u);
    ForgetProcedure(table, 10);
    EXPECT_EQ(RememberedProcedure(table, 10), 0u);
    EXPECT_EQ(RememberedProcedure(table, 20), 200u);
    ForgetProcedure(table, 99);   // unknown: nothing changes
    EXPECT_EQ(table.used, 1u);
    EXPECT_FALSE(RememberProcedure(table, 0, 1));
}

TEST(ProcedureTable, AFullTableRefusesNewWindows)
{
    ProcedureTable table = {};
    for (std::uintptr_t w = 1; w <= ProcedureTable::Capacity; ++w)
        ASSERT_TRUE(RememberProcedure(table, w, w * 10));
    EXPECT_FALSE(RememberProcedure(table, 100000, 1));
    EXPECT_TRUE(RememberProcedure(table, 5, 7));   // known windows may still change
    ForgetProcedure(table, 1);
    EXPECT_TRUE(RememberProcedure(table, 100000, 1));
    EXPECT_EQ(RememberedProcedure(table, ProcedureTable::Capacity), ProcedureTable::Capacity * 10);
}
