// Finding a host object through the host's script services: its type and its window handle.
// Neither raises errors of its own (a missing service table raises, as the host would) and
// both leave the Lua stack as they found it.
#pragma once
#include <cstdint>
#include "core/LuaApi.h"

constexpr int ListBoxObjectType = 9;
constexpr int NoHostObject = -1;

// The type on the current page, else on the current dialog; -1 when neither knows it.
int GetHostObjectType(lua_State* L, const char* objectName);
// <tableName>.GetProperties(objectName).WindowHandle; 0 when there is none.
std::intptr_t GetHostWindowHandle(lua_State* L, const char* tableName, const char* objectName);
