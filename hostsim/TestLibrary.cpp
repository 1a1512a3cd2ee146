// Loads the test library from hostsim's RCDATA resource "TESTLIB" (see hostsim.rc).
#include "hostsim/TestLibrary.h"

namespace {

int LoadFromResource(lua_State* L)
{
    if (!PushTestLibrary(L))
        return lua_error(L);
    return 1;
}

}   // namespace

bool PushTestLibrary(lua_State* L)
{
    HRSRC resource = FindResourceA(nullptr, "TESTLIB", MAKEINTRESOURCEA(10));   // RT_RCDATA
    HGLOBAL loaded = resource ? LoadResource(nullptr, resource) : nullptr;
    const char* text = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!text) {
        lua_pushstring(L, "hostsim: the built-in test library is missing");
        return false;
    }
    if (luaL_loadbuffer(L, text, SizeofResource(nullptr, resource), "@hostsim.test") != 0)
        return false;
    if (lua_pcall(L, 0, 1, 0) != 0)
        return false;
    return true;
}

void InstallTestLibrary(lua_State* L)
{
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    lua_pushcfunction(L, LoadFromResource);
    lua_setfield(L, -2, TestLibraryModule);
    lua_pop(L, 2);
}
