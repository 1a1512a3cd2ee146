// A list view that hostsim builds itself inside a host list box, so that the input and reading
// helpers can be checked without the plugin.
#pragma once
#include "hostsim/LuaHelpers.h"

void RegisterTestListFunctions(lua_State* L);   // into the table on top of the stack
