// The Lua thread on which an instance's events run. Create makes it; the registry holds it
// under its own address while the instance lives; it stays while an event runs on it.
#pragma once
#include "core/LuaApi.h"

// A new thread sharing L's globals, anchored in the registry; nullptr, with nothing left
// behind, when Lua has no memory for it. Raises nothing; L's stack ends as it began.
lua_State* NewEventThread(lua_State* L);
// Calls function with data in protected mode on thread (lua_cpcall) and returns its status;
// LUA_ERRERR without a call when events nest deeper than Lua allows C calls. The thread's
// stack ends as it began, and the thread outlives the call even if its instance ends meanwhile.
int RunOnEventThread(lua_State* thread, lua_CFunction function, void* data);
// The instance has ended: the anchor goes now, or when the outermost event still running on
// the thread returns. Allocates nothing and raises nothing; a null thread is ignored.
void ReleaseEventThread(lua_State* thread);
