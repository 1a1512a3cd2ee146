#include <gtest/gtest.h>

#include <string>

#include "FrameLuaFixture.h"
#include "core/ScriptFrame.h"
#include "core/HostServices.h"

// Script-visible wrappers: the first argument selects the count or argument position and is
// removed before the check runs, so the check sees the remaining arguments only.
namespace {
int TakePosition(lua_State* L)
{
    int position = static_cast<int>(lua_tonumber(L, 1));
    lua_remove(L, 1);
    return position;
}

int CheckCount(lua_State* L)
{
    CheckArgCount(L, TakePosition(L));
    lua_pushnumber(L, lua_gettop(L));
    return 1;
}

int CheckString(lua_State* L)
{
    const char* text = CheckStringArg(L, TakePosition(L));
    lua_pushstring(L, text);
    return 1;
}

int CheckBoolean(lua_State* L)
{
    lua_pushboolean(L, CheckBooleanArg(L, TakePosition(L)));
    return 1;
}

int ReadNumber(lua_State* L)
{
    lua_pushnumber(L, ReadNumberArg(L, TakePosition(L)));
    return 1;
}

int Raise(lua_State* L)
{
    RaiseScriptError(L, lua_tostring(L, 1));
}

// A script function's frame: reset, then one required string.
int FrameOfOne(lua_State* L)
{
    ResetHostLastError(L);
    CheckArgCount(L, 1);
    CheckStringArg(L, 1);
    SetHostLastError(L, ObjectNotFoundError);
    return 0;
}

int ErrorTextNow(lua_State* L)
{
    lua_pushstring(L, ErrorText());
    return 1;
}

struct CallCase {
    const char* call;
    const char* outcome;   // "true|<value>" or "false|<raised text>"
};
}

class ScriptFrame : public FrameLua {
protected:
    void SetUp() override
    {
        FrameLua::SetUp();
        SetGlobalFunction("checkCount", CheckCount);
        SetGlobalFunction("checkString", CheckString);
        SetGlobalFunction("checkBoolean", CheckBoolean);
        SetGlobalFunction("readNumber", ReadNumber);
        SetGlobalFunction("raise", Raise);
        SetGlobalFunction("frameOfOne", FrameOfOne);
        SetGlobalFunction("errorText", ErrorTextNow);
    }
    // "true|value" or "false|error" of a protected call written as Lua arguments of pcall.
    std::string Outcome(const std::string& pcallArguments)
    {
        return Eval("(function() local ok, v = pcall(" + pcallArguments +
                    ") return tostring(ok) .. '|' .. tostring(v) end)()");
    }
    void CheckCases(const CallCase* cases, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(Outcome(cases[i].call), cases[i].outcome) << cases[i].call;
    }
};

TEST_F(ScriptFrame, CountsArguments)
{
    const CallCase cases[] = {
        {"checkCount, 1", "false|[host] 1 arguments required."},
        {"checkCount, 2, 'ListBox1'", "false|[host] 2 arguments required."},
        {"checkCount, 12", "false|[host] 12 arguments required."},
        {"checkCount, 1, nil", "true|1"},             // a single nil is an argument
        {"checkCount, 1, 'a', 'b', 'c'", "true|3"},   // extra arguments are accepted
        {"checkCount, 0", "true|0"},
    };
    CheckCases(cases, std::size(cases));
}

TEST_F(ScriptFrame, ChecksStringsAndBooleans)
{
    const CallCase cases[] = {
        {"checkString, 1, 'ListBox1'", "true|ListBox1"},
        {"checkString, 1, ''", "true|"},
        {"checkString, 1, 5", "true|5"},   // numbers in Lua's text form
        {"checkString, 2, 'a', 1.5", "true|1.5"},
        {"checkString, 1, 'a\\0b'", "true|a"},   // up to the first NUL
        {"checkString, 1, nil", "false|[host] Argument 1 must be a string."},
        {"checkString, 1, true", "false|[host] Argument 1 must be a string."},
        {"checkString, 2, 'a', {}", "false|[host] Argument 2 must be a string."},
        {"checkString, 3, 'a', 'b'", "false|[host] Argument 3 must be a string."},   // absent
        {"checkBoolean, 2, 'a', false", "true|false"},
        {"checkBoolean, 2, 'a', true", "true|true"},
        {"checkBoolean, 2, 'a', 1", "false|[host] Argument 2 must be a boolean."},
        {"checkBoolean, 2, 'a', 'true'", "false|[host] Argument 2 must be a boolean."},
        {"checkBoolean, 2, 'a', nil", "false|[host] Argument 2 must be a boolean."},
        {"checkBoolean, 2, 'a'", "false|[host] Argument 2 must be a boolean."},
    };
    CheckCases(cases, std::size(cases));
}

TEST_F(ScriptFrame, ReadsNumbersWithoutChecking)
{
    const CallCase cases[] = {
        {"readNumber, 2, 'a', 3", "true|3"},     {"readNumber, 2, 'a', 2.5", "true|2.5"},
        {"readNumber, 2, 'a', '12'", "true|12"}, {"readNumber, 2, 'a', 'x'", "true|0"},
        {"readNumber, 2, 'a', true", "true|0"},  {"readNumber, 2, 'a'", "true|0"},
    };
    CheckCases(cases, std::size(cases));
}

TEST_F(ScriptFrame, AppliesTheLengthRuleToFormattedTexts)
{
    struct LengthCase {
        const char* formatter;
        std::string raised;
    };
    const LengthCase cases[] = {
        {"return string.rep('x', 1023)", std::string(1023, 'x')},
        {"return string.rep('x', 1024)", "Formatted error string is too long for buffer."},
        {"return string.rep('x', 70000)", "Formatted error string is too long for buffer."},
        {"return nil", ""},
        {"return {}", ""},
        {"return 42", "42"},
        {"return 'a\\0b'", "a"},
        {"return message .. '!', 'second'", "m!"},   // only the first result is used
    };
    for (const LengthCase& c : cases) {
        Run((std::string("Debug.GetSyntaxErrorString = function(message) ") + c.formatter + " end").c_str());
        EXPECT_EQ(Outcome("raise, 'm'"), "false|" + c.raised) << c.formatter;
        EXPECT_EQ(Eval("errorText()"), c.raised) << c.formatter;
    }
}

TEST_F(ScriptFrame, RaisesThePlainMessageWithoutAFormatter)
{
    EXPECT_EQ(Outcome("raise, 'first'"), "false|[host] first");
    for (const char* missing : {"Debug.GetSyntaxErrorString = nil", "Debug.GetSyntaxErrorString = 'text'"}) {
        Run(missing);
        EXPECT_EQ(Outcome("checkCount, 1"), "false|1 arguments required.") << missing;
        EXPECT_EQ(Eval("errorText()"), "[host] first") << missing;   // left as it was
    }
}

TEST_F(ScriptFrame, LetsErrorsOfTheHostReachTheScript)
{
    Run("Debug.GetSyntaxErrorString = function() error('formatter failed', 0) end");
    EXPECT_EQ(Outcome("raise, 'm'"), "false|formatter failed");
    Run("Debug = nil");
    EXPECT_NE(Outcome("raise, 'm'").find("false|"), std::string::npos);
    EXPECT_EQ(Outcome("frameOfOne, 'a'"), "true|nil");   // Application is still there
    Run("Application = nil");
    EXPECT_EQ(Outcome("frameOfOne, 'a'").rfind("false|", 0), 0u);
}

TEST_F(ScriptFrame, ResetsAndSetsTheHostLastError)
{
    Run("Application.SetLastError(7)");
    EXPECT_EQ(Outcome("frameOfOne"), "false|[host] 1 arguments required.");
    EXPECT_EQ(Eval("Application.GetLastError()"), "0");   // the reset ran before the check
    EXPECT_EQ(Outcome("frameOfOne, 'ListBox1'"), "true|nil");
    EXPECT_EQ(Eval("Application.GetLastError()"), "456882");
    EXPECT_EQ(Eval("type(Application.GetLastError())"), "number");

    Run("Application.ResetLastError = nil; Application.SetLastError = 5");
    EXPECT_EQ(Outcome("frameOfOne, 'ListBox1'"), "true|nil");   // missing services are skipped
}

TEST_F(ScriptFrame, FetchesHostServicesWithABalancedStack)
{
    Run("Page = { GetObjectType = function() return 9 end, Other = 5 }");
    int top = lua_gettop(L);
    ASSERT_TRUE(FetchHostService(L, "Page", "GetObjectType"));
    EXPECT_EQ(lua_gettop(L), top + 1);
    EXPECT_EQ(lua_type(L, -1), LUA_TFUNCTION);
    lua_settop(L, top);
    EXPECT_FALSE(FetchHostService(L, "Page", "Other"));
    EXPECT_FALSE(FetchHostService(L, "Page", "Missing"));
    EXPECT_EQ(lua_gettop(L), top);
}
