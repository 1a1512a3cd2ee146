// What the test seams share: redirecting the loaded plugin's imports, and the seams' Lua
// functions beside the drive seams.
#pragma once
#include <windows.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

// Replaces every import of function by replacement in module; returns how many were replaced.
int PatchImport(HMODULE module, const char* function, void* replacement);

// testseams.ShortNames(pluginPath, mode [, shortName]) -> imports redirected. mode "none": the
// volume keeps no short names (the enumeration reports none, GetShortPathNameW answers with the
// long path, as on NTFS data volumes since Windows 8, ReFS and exFAT); "same": every short form
// reported is shortName (in the entry's own folder), so that all but one lead to another entry;
// "real": the platform's own again.
int ShortNames(lua_State* L);

// testseams.ShellResources(pluginPath, mode) -> imports redirected. mode "fits": the shell
// library's resources are this module's (a requester template with the elements the plugin
// uses; caption 8976 "Seam Name", 8979 empty, the others missing); "other": the same, but
// template 1024 is one of another shape; "real": the platform's own again. The captions are
// read at the first Create, the template at each opening of the requester.
int ShellResources(lua_State* L);

// testseams.OwnIcons(pluginPath) -> imports redirected: every file the plugin asks about through
// SHGetFileInfoW (its own-icon lookups, and the types of names the code page cannot spell) gets
// an icon of its own, 1000 plus the number of lookups so far (the platform here answers index 0
// for every file). testseams.OwnIconLookups() -> the lookups so far.
int OwnIcons(lua_State* L);
int OwnIconLookups(lua_State* L);
