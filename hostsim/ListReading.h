// Reading a list view's rows and columns through its own messages.
#pragma once
#include "hostsim/LuaHelpers.h"

void RegisterListReadingFunctions(lua_State* L);   // into the table on top of the stack
