// The script-test library (tests/scripts/_lib.lua), built into hostsim as a resource, so that a
// script anywhere on disk can load it with require("hostsim.test").
#pragma once
#include "hostsim/LuaHelpers.h"

constexpr char TestLibraryModule[] = "hostsim.test";

// Makes require(TestLibraryModule) load the built-in copy.
void InstallTestLibrary(lua_State* L);
// Pushes the library's table; false (with a message on the stack) when it cannot be loaded.
bool PushTestLibrary(lua_State* L);
