// The ten script functions, registered in the Tovelgrid table and exported undecorated
// (CreateWin32.cpp, QueryActionsWin32.cpp, SetCallbackWin32.cpp).
#pragma once
#include "core/LuaApi.h"

extern "C" {
int Tovelgrid_Create(lua_State* L) noexcept;
int Tovelgrid_GetPath(lua_State* L) noexcept;
int Tovelgrid_SetPath(lua_State* L) noexcept;
int Tovelgrid_GetSelectedItem(lua_State* L) noexcept;
int Tovelgrid_GetSelectedItemTable(lua_State* L) noexcept;
int Tovelgrid_GetSelectedItemType(lua_State* L) noexcept;
int Tovelgrid_SetPattern(lua_State* L) noexcept;
int Tovelgrid_SetDisplay(lua_State* L) noexcept;
int Tovelgrid_SetCallback(lua_State* L) noexcept;
int Tovelgrid_SetDropFiles(lua_State* L) noexcept;
}
