// The host's Lua 5.1 C API (imported from lua5.1.dll in the plugin).
#pragma once
extern "C" {
#include <lua.h>
#include <lauxlib.h>
#include <lualib.h>
}
