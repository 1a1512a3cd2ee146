// The module's life: start-up on the first export call, and shutdown of its threads and windows
// before the loader lock where the host gives the chance (the Lua state it registered in
// closing), else at process detach.
#pragma once
#include "core/LuaApi.h"

// Start-up and shutdown in the order each needs; the start-up runs through EnsureModuleStarted.
// ModuleShutdown runs inside a call of the host (a closing Lua state), ModuleDetachShutdown at
// process detach under the loader lock, where no late monitor thread can be given a reference.
void ModuleStartup();
void ModuleShutdown();
void ModuleDetachShutdown();

// Called by the registration export: the module shuts down when the last Lua state it was
// registered in closes (a finaliser in that state's registry). Raises only on Lua's memory error.
void AnchorModuleToState(lua_State* L);
// Process detach while states are still open: their finalisers are taken away, as the module's
// code is about to go. Allocates nothing and raises nothing.
void DisarmStateAnchors();
