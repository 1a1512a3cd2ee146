// Making the plugin known to a Lua state: the Tovelgrid table, error messages, constants.
#pragma once
#include "core/LuaApi.h"

constexpr int ScriptFunctionCount = 10;
// Keys of the Tovelgrid table in registration order.
extern const char* const ScriptFunctionNames[ScriptFunctionCount];

void RegisterFunction(lua_State* L, const char* name, lua_CFunction function);   // table on top
void RegisterErrorMessage(lua_State* L, int code, const char* message);
void RegisterConstant(lua_State* L, lua_Number value, const char* name);

// functions[i] is registered under ScriptFunctionNames[i]. Leaves the stack as found.
void RegisterActions(lua_State* L, const lua_CFunction (&functions)[ScriptFunctionCount]);
