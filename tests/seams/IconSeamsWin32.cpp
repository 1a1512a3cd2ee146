// A seam for files' own icons: the platform here answers icon index 0 for every file, so no test
// could tell a file's own icon from its type's.
#include <windows.h>
#include <shellapi.h>
#include "SeamsWin32.h"

namespace {

int ownIconLookups = 0;

DWORD_PTR WINAPI StandInSHGetFileInfoW(LPCWSTR, DWORD, SHFILEINFOW* info, UINT, UINT)
{
    ++ownIconLookups;
    if (info)
        info->iIcon = 1000 + ownIconLookups;
    return 1;
}

}   // namespace

int OwnIcons(lua_State* L)
{
    HMODULE module = GetModuleHandleA(luaL_checkstring(L, 1));
    if (!module)
        return luaL_error(L, "the plugin is not loaded");
    lua_pushinteger(L, PatchImport(module, "SHGetFileInfoW", reinterpret_cast<void*>(StandInSHGetFileInfoW)));
    return 1;
}

int OwnIconLookups(lua_State* L)
{
    lua_pushinteger(L, ownIconLookups);
    return 1;
}
