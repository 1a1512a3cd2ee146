// A real Lua state with fake host services written in Lua, for the frame's unit tests.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include "core/LuaApi.h"

// The host as scripts see it: last-error code, formatter, error-message table.
inline constexpr char FakeHostServices[] = R"(
    _tblErrorMessages = { [1] = "host entry" }
    local lastError = 0
    Application = {
        ResetLastError = function() lastError = 0 end,
        SetLastError = function(code) lastError = code end,
        GetLastError = function() return lastError end,
    }
    Debug = { GetSyntaxErrorString = function(message) return "[host] " .. message end }
)";

class FrameLua : public ::testing::Test {
protected:
    void SetUp() override
    {
        L = luaL_newstate();
        luaL_openlibs(L);
        Run(FakeHostServices);
    }
    void TearDown() override { lua_close(L); }

    // Runs a chunk; its results stay on the stack. Fails the test on a Lua error.
    void Run(const char* chunk)
    {
        if (luaL_dostring(L, chunk) != 0) {
            ADD_FAILURE() << "Lua error: " << lua_tostring(L, -1) << "\nin: " << chunk;
            lua_pop(L, 1);
        }
    }
    // The value of a Lua expression as text ("nil" for nil).
    std::string Eval(const std::string& expression)
    {
        int top = lua_gettop(L);
        Run(("return tostring(" + expression + ")").c_str());
        std::string value = lua_gettop(L) > top && lua_isstring(L, -1) ? lua_tostring(L, -1) : "<none>";
        lua_settop(L, top);
        return value;
    }
    void SetGlobalFunction(const char* name, lua_CFunction function)
    {
        lua_pushcfunction(L, function);
        lua_setfield(L, LUA_GLOBALSINDEX, name);
    }

    lua_State* L = nullptr;
};
