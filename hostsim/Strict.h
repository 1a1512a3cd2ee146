// Strict mode: one warning line on stderr for each call of a plugin function that is well-formed
// but probably not what the script's author meant. The plugin's behaviour is not changed.
#pragma once
#include "hostsim/LuaHelpers.h"

// Watches every call made in L and in the threads made from it later (a call hook).
void InstallStrictChecks(lua_State* L);
int StrictWarningCount();
