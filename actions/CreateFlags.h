// The flag table of Tovelgrid.Create: keys read in a fixed order, only boolean true counts.
#pragma once
#include <cstdint>
#include "core/LuaApi.h"

// Value of table[key] at stack index tableIndex: true only for the boolean true. Leaves the
// stack as it found it.
bool ReadFlag(lua_State* L, int tableIndex, const char* key);
// All flag keys of the table at tableIndex combined into control flags.
std::uint32_t ReadCreateFlags(lua_State* L, int tableIndex);
