// File and folder helpers for building test fixtures (Windows paths).
#pragma once
#include "hostsim/LuaHelpers.h"

void SetDefaultTempName(const char* name);   // the script's name, used by Host.TempDir()
// Removes the folders Host.TempDir made in this run (unless TOVEL_KEEP_TEMP is set).
void RemoveTempDirs();
void RegisterFileFunctions(lua_State* L);
// Raises "Host.<helper>: <path>: error <code>".
int RaiseFileError(lua_State* L, const char* helper, const char* path,
                   unsigned long error);   // into the table on top of the stack
