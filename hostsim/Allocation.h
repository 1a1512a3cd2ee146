// The script state's allocator: freed memory is poisoned so that a use after free shows, and a
// script can have one chosen allocation refused to test what the plugin does without memory.
#pragma once
#include "hostsim/LuaHelpers.h"

// lua_newstate with this allocator and a panic handler that ends the process like a crash.
lua_State* NewScriptState();
void RegisterAllocationFunctions(lua_State* L);   // into the table on top of the stack
