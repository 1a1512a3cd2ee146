// The registration export: the Tovelgrid table, error messages and constants in the host's state.
#pragma once
#include "core/LuaApi.h"

extern "C" int __cdecl velPlg_Action_RegisterActions(lua_State* L) noexcept;
