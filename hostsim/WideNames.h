// Helpers for names in any language: files and folders made by wide (UTF-8 given) names, and
// list texts read in the list view's wide form.
#pragma once
#include <string>
#include "hostsim/LuaHelpers.h"

// Deletes a file or a folder with everything in it, whatever the names inside; read-only
// entries are made writable first. path is a wide path (long ones need no prefix).
bool RemoveTreeWide(const std::wstring& path);
std::wstring FromUtf8(const char* text);
void RegisterWideNameFunctions(lua_State* L);   // into the table on top of the stack
