// Small helpers shared by the hostsim units: Lua headers, window handles as numbers, table fields.
#pragma once
#include <windows.h>
#include <cstdint>
extern "C" {
#include <lua.h>
#include <lauxlib.h>
#include <lualib.h>
}

inline HWND CheckWindow(lua_State* L, int index)
{
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(luaL_checknumber(L, index)));
}

inline void PushWindow(lua_State* L, HWND window)
{
    lua_pushnumber(L, static_cast<lua_Number>(reinterpret_cast<std::uintptr_t>(window)));
}

// Pushes x, y, width and height of rect; returns the count of values pushed.
inline int PushRectangle(lua_State* L, const RECT& rect)
{
    lua_pushnumber(L, rect.left);
    lua_pushnumber(L, rect.top);
    lua_pushnumber(L, rect.right - rect.left);
    lua_pushnumber(L, rect.bottom - rect.top);
    return 4;
}

inline void SetNumberField(lua_State* L, const char* key, lua_Number value)
{
    lua_pushnumber(L, value);
    lua_setfield(L, -2, key);
}

inline void SetStringField(lua_State* L, const char* key, const char* value)
{
    lua_pushstring(L, value);
    lua_setfield(L, -2, key);
}

inline void SetBooleanField(lua_State* L, const char* key, bool value)
{
    lua_pushboolean(L, value ? 1 : 0);
    lua_setfield(L, -2, key);
}

inline void SetWindowField(lua_State* L, const char* key, HWND window)
{
    PushWindow(L, window);
    lua_setfield(L, -2, key);
}

// Adds the functions to the table on top of the stack.
inline void AddFunctions(lua_State* L, const luaL_Reg* functions)
{
    for (; functions->name; ++functions) {
        lua_pushcfunction(L, functions->func);
        lua_setfield(L, -2, functions->name);
    }
}

// Typed look-up of an export; GetProcAddress's generic type goes through void(*)() to keep -Wextra quiet.
template <typename Function> Function ExportOf(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}
