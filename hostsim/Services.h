// The host application's script services, as the real host offers them to scripts and plugins.
#pragma once
#include "hostsim/LuaHelpers.h"

void InstallHostServices(lua_State* L);   // globals: _tblErrorMessages, Application, Debug, Page, ...
