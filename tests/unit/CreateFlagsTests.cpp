#include "tests/unit/FrameLuaFixture.h"
#include "actions/CreateFlags.h"
#include "filelist/ControlRecord.h"

namespace {
class CreateFlagsTest : public FrameLua {
protected:
    std::uint32_t Flags(const char* table)
    {
        Run((std::string("return ") + table).c_str());
        int top = lua_gettop(L);
        std::uint32_t flags = ReadCreateFlags(L, -1);
        EXPECT_EQ(lua_gettop(L), top);
        lua_settop(L, 0);
        return flags;
    }
};
}

TEST_F(CreateFlagsTest, EachKeyGivesItsFlag)
{
    struct {
        const char* key;
        std::uint32_t flag;
    } cases[] = {
        {"BorderLess", 0x100000},
        {"AlwaysShowSelection", 0x1000000},
        {"MultiSelect", 0x200000},
        {"GridLines", 0x400000},
        {"HeaderDragDrop", 0x800000},
        {"FullRowSelect", 0x2000000},
        {"NoFiles", 0x1},
        {"NoFolders", 0x4},
        {"NoParentFolder", 0x2},
        {"NoDirectoryChange", 0x8},
        {"NoDriveRequester", 0x10},
        {"NoSort", 0x20},
        {"NoMyDocuments", 0x200},
        {"AutoSort", 0x40},
        {"ReportChanges", 0x4000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Flags(("{ " + std::string(c.key) + " = true }").c_str()), c.flag) << c.key;
    EXPECT_EQ(Flags("{ AutoSort = true, MultiSelect = true, NoSort = true }"), AutoSort | MultiSelect | NoSort);
}

TEST_F(CreateFlagsTest, OnlyTheBooleanTrueCounts)
{
    for (const char* table : {"{ AutoSort = 1 }", "{ AutoSort = 'true' }", "{ AutoSort = false }", "{ AutoSort = {} }",
                              "{ Autosort = true }", "{ Borderless = true }", "{ [1] = true }", "{}"})
        EXPECT_EQ(Flags(table), 0u) << table;
}

TEST_F(CreateFlagsTest, KeysAreReadInTheirFixedOrderThroughMetamethods)
{
    Run("seen = {}; proxy = setmetatable({}, { __index = function(_, k) seen[#seen + 1] = k; return k == 'NoSort' end "
        "})");
    EXPECT_EQ(Flags("proxy"), NoSort);
    EXPECT_EQ(Eval("table.concat(seen, ',')"),
              "BorderLess,AlwaysShowSelection,MultiSelect,GridLines,HeaderDragDrop,FullRowSelect,NoFiles,NoFolders,"
              "NoParentFolder,NoDirectoryChange,NoDriveRequester,NoSort,NoMyDocuments,AutoSort,ReportChanges");
}

TEST_F(CreateFlagsTest, ReadFlagAtAPositiveIndexLeavesTheStack)
{
    Run("return 'a', 'b', 'c', { GridLines = true }");
    EXPECT_TRUE(ReadFlag(L, 4, "GridLines"));
    EXPECT_FALSE(ReadFlag(L, 4, "AutoSort"));
    EXPECT_EQ(lua_gettop(L), 4);
    lua_settop(L, 0);
}
