// Calls into the host's script services (global tables of functions).
#pragma once
#include "core/LuaApi.h"

// Pushes Table.Function; if it is a function it stays on top and the result is true,
// otherwise it is popped and the result is false. A missing global table raises.
bool FetchHostService(lua_State* L, const char* table, const char* function);
