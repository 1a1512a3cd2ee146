// Host object resolution: the object's type number and window handle, asked of the host's
// script services. Runs on the thread that runs the scripts.
#include "actions/HostObject.h"
#include "actions/NumberRounding.h"
#include "core/HostServices.h"

namespace {
// Calls the service on top of the stack with the object name; pops the answer and returns it
// as a number (0 for anything that is not a number or numeric string).
lua_Number CallForNumber(lua_State* L, const char* objectName)
{
    lua_pushstring(L, objectName);
    lua_call(L, 1, 1);   // unprotected: an error inside the service reaches the script
    lua_Number value = lua_tonumber(L, -1);
    lua_settop(L, -2);
    return value;
}
}

int GetHostObjectType(lua_State* L, const char* objectName)
{
    if (!FetchHostService(L, "Page", "GetObjectType"))
        return NoHostObject;   // the dialog is not asked either
    lua_Number type = CallForNumber(L, objectName);
    if (type != NoHostObject)
        return RoundToInt32(type);
    if (!FetchHostService(L, "DialogEx", "GetObjectType"))
        return NoHostObject;
    type = CallForNumber(L, objectName);
    return type != NoHostObject ? RoundToInt32(type) : NoHostObject;
}

std::intptr_t GetHostWindowHandle(lua_State* L, const char* tableName, const char* objectName)
{
    if (!FetchHostService(L, tableName, "GetProperties"))
        return 0;
    lua_pushstring(L, objectName);
    lua_call(L, 1, 1);
    std::intptr_t handle = 0;
    if (lua_type(L, -1) == LUA_TTABLE) {
        lua_pushstring(L, "WindowHandle");
        lua_gettable(L, -2);
        if (lua_isnumber(L, -1))
            handle = RoundToHandle(lua_tonumber(L, -1));
        lua_settop(L, -2);
    }
    lua_settop(L, -2);
    return handle;
}
