// The start-up and shutdown order, and the Lua-state anchors that give the shutdown its chance
// outside the loader lock. Start-up runs on the thread of the first export call; shutdown on
// the thread that closes the host's Lua state (the host's UI thread), or at process detach.
#include "plugin/LifecycleWin32.h"
#include <windows.h>
#include "core/InstanceRegistry.h"
#include "events/InstanceEventsWin32.h"
#include "filelist/FileListWin32.h"
#include "plugin/InfoExportsWin32.h"
#include "winlib/ActivationContextWin32.h"
#include "winlib/ModuleWin32.h"
#include "winlib/WindowLibraryWin32.h"

namespace {
bool basicsMade = false;   // heap and texts: made once per load, kept until process detach

constexpr int MaxAnchoredStates = 8;   // more states go without an anchor: detach shuts down
lua_State* anchoredStates[MaxAnchoredStates];
int anchoredCount = 0;
char anchorKey;   // the anchor's registry key, by address

void ForgetAnchoredState(lua_State* L)
{
    for (int i = 0; i < anchoredCount; ++i)
        if (anchoredStates[i] == L) {
            anchoredStates[i] = anchoredStates[--anchoredCount];
            return;
        }
}

// The anchor's finaliser: its state is closing. The last one shuts the module down while the
// host still has it loaded, so that threads can be waited for and windows destroyed freely.
int CloseAnchor(lua_State* L) noexcept
{
    auto* registered = static_cast<lua_State**>(lua_touserdata(L, 1));
    if (registered)
        ForgetAnchoredState(*registered);
    if (anchoredCount == 0)
        StopModule(ModuleShutdown);
    else
        EndInstancesOfState(L);   // other states use the module: only this one's instances end
    return 0;
}

}

void ModuleStartup()
{
    if (!basicsMade) {
        CreateModuleHeap();
        CreateModuleTexts();   // error text starts empty; the instance registry starts empty
        basicsMade = true;
    }
    CreateModuleActivationContext();
    WindowLibraryStartup();
}

namespace {
void Shutdown(bool insideHostCall)
{
    FileListShutdown(insideHostCall);   // first: the monitor threads go, so no later step waits on them
    EventsShutdown();                   // host windows lose our procedures; instances are dismantled
    ReleaseInstances();                 // records that no window removed
    WindowLibraryShutdown();            // the library's remaining windows, its registries
}
}

void ModuleShutdown()
{
    Shutdown(true);
}

void ModuleDetachShutdown()
{
    Shutdown(false);
}

void AnchorModuleToState(lua_State* L)
{
    lua_pushlightuserdata(L, &anchorKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    bool anchored = !lua_isnil(L, -1);
    lua_settop(L, -2);
    if (anchored || anchoredCount == MaxAnchoredStates)
        return;
    lua_pushlightuserdata(L, &anchorKey);
    auto* registered = static_cast<lua_State**>(lua_newuserdata(L, sizeof(lua_State*)));
    *registered = L;
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, CloseAnchor);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_createtable(L, 1, 0);   // the anchor's environment keeps L alive, for DisarmStateAnchors
    lua_pushthread(L);
    lua_rawseti(L, -2, 1);
    lua_setfenv(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    anchoredStates[anchoredCount++] = L;
}

void DisarmStateAnchors()
{
    for (int i = 0; i < anchoredCount; ++i) {
        lua_State* L = anchoredStates[i];
        if (!lua_checkstack(L, 3))
            continue;
        lua_pushlightuserdata(L, &anchorKey);
        lua_rawget(L, LUA_REGISTRYINDEX);
        if (lua_isuserdata(L, -1)) {
            lua_pushnil(L);
            lua_setmetatable(L, -2);   // Lua 5.1 looks for __gc when it collects: none now
        }
        lua_settop(L, -2);
        lua_pushlightuserdata(L, &anchorKey);
        lua_pushnil(L);
        lua_rawset(L, LUA_REGISTRYINDEX);   // an existing key: nothing is allocated
    }
    anchoredCount = 0;
}
