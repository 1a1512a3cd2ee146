#include <gtest/gtest.h>

#include <string>

#include "FrameLuaFixture.h"
#include "plugin/Registration.h"

namespace {
// Fake script functions that answer their registration position.
template <int Position> int Fake(lua_State* L)
{
    lua_pushnumber(L, Position);
    return 1;
}
constexpr lua_CFunction fakes[ScriptFunctionCount] = {Fake<0>, Fake<1>, Fake<2>, Fake<3>, Fake<4>,
                                                      Fake<5>, Fake<6>, Fake<7>, Fake<8>, Fake<9>};

int RegisterFakes(lua_State* L)
{
    RegisterActions(L, fakes);
    return 0;
}
}

class Registration : public FrameLua {
protected:
    void Register()
    {
        int top = lua_gettop(L);
        RegisterActions(L, fakes);
        EXPECT_EQ(lua_gettop(L), top);
    }
};

TEST_F(Registration, BuildsTheTovelgridTable)
{
    lua_pushstring(L, "below");   // something the registration must leave where it is
    Register();
    EXPECT_STREQ(lua_tostring(L, -1), "below");

    const char* expected[] = {
        "Create",     "GetPath",    "SetPath",     "GetSelectedItem", "GetSelectedItemTable", "GetSelectedItemType",
        "SetPattern", "SetDisplay", "SetCallback", "SetDropFiles"};
    for (int i = 0; i < ScriptFunctionCount; ++i) {
        EXPECT_STREQ(ScriptFunctionNames[i], expected[i]);
        EXPECT_EQ(Eval(std::string("Tovelgrid.") + expected[i] + "()"), std::to_string(i)) << expected[i];
    }
    EXPECT_EQ(Eval("(function() local n = 0 for k, v in pairs(Tovelgrid) do n = n + 1 end return n end)()"), "10");
    EXPECT_EQ(Eval("type(Tovelgrid.Create) == 'function' and debug.getinfo(Tovelgrid.Create).what"), "C");
}

TEST_F(Registration, EntersMessagesAndConstants)
{
    Run("_tblErrorMessages[456882] = 'old'");
    Register();
    const char* const checks[][2] = {
        {"_tblErrorMessages[456880]", "Could not create Tovelgrid."},
        {"_tblErrorMessages[456881]", "Invalid host object."},
        {"_tblErrorMessages[456882]", "Tovelgrid object not found."},
        {"_tblErrorMessages[1]", "host entry"},   // other codes untouched
        {"Tovelgrid_LargeIcon", "0"},
        {"Tovelgrid_SmallIcon", "1"},
        {"Tovelgrid_List", "2"},
        {"Tovelgrid_Report", "3"},
        {"type(Tovelgrid_Report)", "number"},
        {"Tovelgrid.Report", "nil"},
    };
    for (const auto& check : checks)
        EXPECT_EQ(Eval(check[0]), check[1]) << check[0];
}

TEST_F(Registration, ReplacesTheTableOnASecondRegistration)
{
    Register();
    Run("first = Tovelgrid; Tovelgrid.Extra = 1; Tovelgrid_Report = 99");
    Register();
    EXPECT_EQ(Eval("first ~= Tovelgrid"), "true");
    EXPECT_EQ(Eval("Tovelgrid.Extra"), "nil");
    EXPECT_EQ(Eval("Tovelgrid.SetDropFiles()"), "9");
    EXPECT_EQ(Eval("Tovelgrid_Report"), "3");
}

TEST_F(Registration, StopsAtAMissingMessageTable)
{
    Run("_tblErrorMessages = nil; Tovelgrid_List = 'old'");
    lua_pushcfunction(L, RegisterFakes);
    EXPECT_NE(lua_pcall(L, 0, 0, 0), 0);   // the table assignment raises
    lua_settop(L, 0);
    EXPECT_EQ(Eval("type(Tovelgrid.Create)"), "function");   // the table is already in place
    EXPECT_EQ(Eval("Tovelgrid_List"), "old");                // the constants are not
}
