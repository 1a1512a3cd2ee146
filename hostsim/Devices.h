// Device changes as the platform broadcasts them, and the plugin's trace channel.
#pragma once
#include "hostsim/LuaHelpers.h"

// Catches every OutputDebugString line of the process from here on; with echo each is also
// printed to stderr as it comes ("hostsim: trace: ...").
void InstallTraceCatcher(bool echo);
void RegisterDeviceFunctions(lua_State* L);   // into the table on top of the stack
