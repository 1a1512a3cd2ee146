// Host.Screenshot: the page window (or another window) as a 24-bit BMP file.
#pragma once
#include "hostsim/LuaHelpers.h"

void RegisterScreenshotFunctions(lua_State* L);   // into the table on top of the stack
