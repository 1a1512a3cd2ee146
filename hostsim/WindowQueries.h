// Generic window queries and raw messages for scripts (handles are numbers).
#pragma once
#include "hostsim/LuaHelpers.h"

void RegisterWindowQueryFunctions(lua_State* L);   // into the table on top of the stack
bool HasOwnManifest();                             // whether this hostsim carries its manifest
