// The host's message loop, run on demand by the script.
#pragma once
#include "hostsim/LuaHelpers.h"

// Dispatches messages for ms milliseconds; 0 runs until the queue is empty.
void PumpMessages(DWORD ms);
void RegisterPumpFunctions(lua_State* L);   // into the table on top of the stack
