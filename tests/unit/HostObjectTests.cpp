#include "tests/unit/FrameLuaFixture.h"
#include "actions/HostObject.h"

namespace {
class HostObjectTest : public FrameLua {
protected:
    // Services that answer from tables and count the dialog's calls.
    void SetUp() override
    {
        FrameLua::SetUp();
        Run(R"(
            pageTypes = { ListBox1 = 9, Label1 = 4 }
            dialogTypes = { DialogList = 9 }
            dialogCalls = 0
            Page = { GetObjectType = function(name) return pageTypes[name] or -1 end }
            DialogEx = { GetObjectType = function(name)
                dialogCalls = dialogCalls + 1
                return dialogTypes[name] or -1
            end }
            properties = { ListBox1 = { WindowHandle = 4660, X = 1 } }
            ListBox = { GetProperties = function(name) return properties[name] end }
        )");
    }
    int Type(const char* name)
    {
        int top = lua_gettop(L);
        int type = GetHostObjectType(L, name);
        EXPECT_EQ(lua_gettop(L), top) << "stack after the type of " << name;
        return type;
    }
    std::intptr_t Handle(const char* name, const char* table = "ListBox")
    {
        int top = lua_gettop(L);
        std::intptr_t handle = GetHostWindowHandle(L, table, name);
        EXPECT_EQ(lua_gettop(L), top) << "stack after the handle of " << name;
        return handle;
    }
};
}

TEST_F(HostObjectTest, ThePageIsAskedFirstAndTheDialogOnlyForMinusOne)
{
    EXPECT_EQ(Type("ListBox1"), 9);
    EXPECT_EQ(Type("Label1"), 4);
    EXPECT_EQ(Eval("dialogCalls"), "0");
    EXPECT_EQ(Type("DialogList"), 9);
    EXPECT_EQ(Type("Nobody"), -1);
    EXPECT_EQ(Eval("dialogCalls"), "2");
}

TEST_F(HostObjectTest, PageAnswersAreReadAsNumbers)
{
    struct {
        const char* answer;
        int type;
        const char* dialogCalls;
    } cases[] = {
        {"nil", 0, "0"},                                         // nil reads as 0: the dialog is not asked
        {"'9'", 9, "0"},                                         // a numeric string counts
        {"'x'", 0, "0"},   {"{}", 0, "0"},    {"8.5", 8, "0"},   // nearest integer, halves to even
        {"9.5", 10, "0"},  {"-1.0", -1, "1"},   // exactly -1: the dialog is asked (and does not know it)
        {"'-1'", -1, "1"},
    };
    for (const auto& c : cases) {
        Run(("dialogCalls = 0; Page.GetObjectType = function() return " + std::string(c.answer) + " end").c_str());
        EXPECT_EQ(Type("Any"), c.type) << c.answer;
        EXPECT_EQ(Eval("dialogCalls"), c.dialogCalls) << c.answer;
    }
}

TEST_F(HostObjectTest, MissingServicesGiveMinusOne)
{
    Run("Page.GetObjectType = nil");
    EXPECT_EQ(Type("DialogList"), -1);   // the dialog is not consulted either
    EXPECT_EQ(Eval("dialogCalls"), "0");
    Run("Page.GetObjectType = function() return -1 end; DialogEx.GetObjectType = 'not a function'");
    EXPECT_EQ(Type("DialogList"), -1);
    Run("DialogEx.GetObjectType = function() return 4.5 end");
    EXPECT_EQ(Type("DialogList"), 4);
}

TEST_F(HostObjectTest, AMissingServiceTableRaises)
{
    Run("Page = nil");
    lua_pushcfunction(L, [](lua_State* state) { return GetHostObjectType(state, "x"); });
    EXPECT_NE(lua_pcall(L, 0, 0, 0), 0);
    lua_settop(L, 0);
}

TEST_F(HostObjectTest, WindowHandleComesFromThePropertiesTable)
{
    struct {
        const char* properties;
        std::intptr_t handle;
    } cases[] = {
        {"{ WindowHandle = 4660 }", 4660},
        {"{ WindowHandle = '4660' }", 4660},   // numeric string accepted
        {"{ WindowHandle = ' 0x10 ' }", 16},
        {"{ WindowHandle = 'abc' }", 0},
        {"{ X = 1 }", 0},
        {"nil", 0},
        {"42", 0},
        {"{ WindowHandle = 4660.5 }", 4660},
        {"{ WindowHandle = 4294967295 }", static_cast<std::intptr_t>(static_cast<std::uintptr_t>(4294967295u))},
    };
    for (const auto& c : cases) {
        Run(("properties.Any = " + std::string(c.properties)).c_str());
        EXPECT_EQ(Handle("Any"), c.handle) << c.properties;
    }
    EXPECT_EQ(Handle("Missing"), 0);
    Run("ListBox.GetProperties = nil");
    EXPECT_EQ(Handle("ListBox1"), 0);
}

TEST_F(HostObjectTest, TheServiceGetsTheObjectName)
{
    Run("Page.GetObjectType = function(name) seen = name; return 9 end");
    Type("List Box 1");
    EXPECT_EQ(Eval("seen"), "List Box 1");
}
