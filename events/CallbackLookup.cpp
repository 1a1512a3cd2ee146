// Callback name lookup in the globals. Runs on the script thread; may run metamethods.
#include "events/CallbackLookup.h"
#include <cstring>

void LookUpCallback(lua_State* L, const char* name)
{
    const char* text = name ? name : "";
    const char* dot = std::strchr(text, '.');
    if (!dot) {
        lua_getfield(L, LUA_GLOBALSINDEX, text);
        return;
    }
    lua_pushlstring(L, text, static_cast<std::size_t>(dot - text));
    lua_gettable(L, LUA_GLOBALSINDEX);
    if (lua_type(L, -1) != LUA_TTABLE)
        return;
    const char* field = dot + 1;
    const char* end = std::strchr(field, '.');
    lua_pushlstring(L, field, end ? static_cast<std::size_t>(end - field) : std::strlen(field));
    lua_gettable(L, -2);
    lua_remove(L, -2);
}
