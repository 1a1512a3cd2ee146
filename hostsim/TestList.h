// A list view that hostsim builds itself inside a host list box, so that the input and reading
// helpers can be checked without the plugin.
#pragma once
#include "hostsim/LuaHelpers.h"

void RegisterTestListFunctions(lua_State* L);   // into the table on top of the stack

// comctl32 loaded and its classes registered, on first use. hostsim imports nothing of comctl32,
// so that without its manifest the plugin is the first to load a comctl32 (under Wine the first
// copy to register a class serves every later window of it).
void InitHostCommonControls();
