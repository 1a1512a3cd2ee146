// Driving a host object's list view as a user would: mouse, keys, header, selection, focus, drops.
#pragma once
#include "hostsim/LuaHelpers.h"

void RegisterUiDrivingFunctions(lua_State* L);   // into the table on top of the stack
