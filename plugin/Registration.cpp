// Registration into a host Lua state: a fresh global Tovelgrid table with the script
// functions, the error messages in _tblErrorMessages and the display-mode globals.
#include "plugin/Registration.h"
#include "core/ScriptFrame.h"

const char* const ScriptFunctionNames[ScriptFunctionCount] = {
    "Create",     "GetPath",    "SetPath",     "GetSelectedItem", "GetSelectedItemTable", "GetSelectedItemType",
    "SetPattern", "SetDisplay", "SetCallback", "SetDropFiles",
};

namespace {
struct ErrorMessage {
    int code;
    const char* message;
};
constexpr ErrorMessage errorMessages[] = {
    {CouldNotCreateError, "Could not create Tovelgrid."},
    {InvalidHostObjectError, "Invalid host object."},
    {ObjectNotFoundError, "Tovelgrid object not found."},
};

struct DisplayConstant {
    lua_Number value;
    const char* name;
};
constexpr DisplayConstant displayConstants[] = {
    {0, "Tovelgrid_LargeIcon"},
    {1, "Tovelgrid_SmallIcon"},
    {2, "Tovelgrid_List"},
    {3, "Tovelgrid_Report"},
};
}

void RegisterFunction(lua_State* L, const char* name, lua_CFunction function)
{
    lua_pushstring(L, name);
    lua_pushcclosure(L, function, 0);
    lua_settable(L, -3);
}

void RegisterErrorMessage(lua_State* L, int code, const char* message)
{
    lua_getfield(L, LUA_GLOBALSINDEX, "_tblErrorMessages");
    lua_pushnumber(L, code);
    lua_pushstring(L, message);
    lua_settable(L, -3);   // raises when the host made no such table
    lua_settop(L, -2);
}

void RegisterConstant(lua_State* L, lua_Number value, const char* name)
{
    lua_pushnumber(L, value);
    lua_pushstring(L, name);
    lua_insert(L, -2);
    lua_settable(L, LUA_GLOBALSINDEX);
}

void RegisterActions(lua_State* L, const lua_CFunction (&functions)[ScriptFunctionCount])
{
    lua_pushstring(L, "Tovelgrid");
    lua_createtable(L, 0, 0);
    for (int i = 0; i < ScriptFunctionCount; ++i)
        RegisterFunction(L, ScriptFunctionNames[i], functions[i]);
    lua_settable(L, LUA_GLOBALSINDEX);
    for (const ErrorMessage& entry : errorMessages)
        RegisterErrorMessage(L, entry.code, entry.message);
    for (const DisplayConstant& constant : displayConstants)
        RegisterConstant(L, constant.value, constant.name);
}
