// Fetching a host script service: Table.Function from the globals, left on the stack when it
// is a function. Runs on the thread that runs the scripts.
#include "core/HostServices.h"

bool FetchHostService(lua_State* L, const char* table, const char* function)
{
    lua_getfield(L, LUA_GLOBALSINDEX, table);
    lua_pushstring(L, function);
    lua_gettable(L, -2);   // a missing table raises here, as the host would
    lua_remove(L, -2);
    if (lua_type(L, -1) == LUA_TFUNCTION)
        return true;
    lua_settop(L, -2);
    return false;
}
