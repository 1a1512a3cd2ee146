// Resolving a callback name to a Lua value: a global, or "Table.Field" of a global table.
#pragma once
#include "core/LuaApi.h"

// Pushes exactly one value, the candidate callback. Only the first two dot-separated fields
// count; a first field that is not a table is itself the candidate.
void LookUpCallback(lua_State* L, const char* name);
