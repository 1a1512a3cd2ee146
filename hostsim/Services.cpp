// The host's script services: last-error code, syntax-error formatting, debug output, object
// types of the page and the dialog, list-box properties and the host's own message dialog.
#include "hostsim/Services.h"
#include "hostsim/MessageBoxes.h"
#include "hostsim/Objects.h"
#include <cstdio>

namespace {

lua_Number lastErrorCode;

int ApplicationResetLastError(lua_State*)
{
    lastErrorCode = 0;
    return 0;
}

int ApplicationSetLastError(lua_State* L)
{
    lastErrorCode = luaL_checknumber(L, 1);
    return 0;
}

int ApplicationGetLastError(lua_State* L)
{
    lua_pushnumber(L, lastErrorCode);
    return 1;
}

int DebugGetSyntaxErrorString(lua_State* L)
{
    const char* message = luaL_checkstring(L, 1);
    lua_pushfstring(L, "[host] %s", message);
    return 1;
}

int DebugPrint(lua_State* L)
{
    int count = lua_gettop(L);
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= count; ++i) {
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        const char* text = lua_tostring(L, -1);
        std::fputs(i > 1 ? "\t" : "", stdout);
        std::fputs(text ? text : "", stdout);
        lua_pop(L, 1);
    }
    std::fputs("\n", stdout);
    std::fflush(stdout);
    return 0;
}

int DebugShowWindow(lua_State*)
{
    return 0;
}

int PageGetObjectType(lua_State* L)
{
    lua_pushnumber(L, HostObjectType(luaL_checkstring(L, 1), ObjectPlace::Page));
    return 1;
}

int DialogExGetObjectType(lua_State* L)
{
    lua_pushnumber(L, HostObjectType(luaL_checkstring(L, 1), ObjectPlace::Dialog));
    return 1;
}

int ListBoxGetProperties(lua_State* L)
{
    const HostObject* object = FindHostObject(luaL_checkstring(L, 1));
    if (!object) {
        lua_pushnil(L);
        return 1;
    }
    RECT rect = {};
    GetWindowRect(object->window, &rect);
    MapWindowPoints(nullptr, GetParent(object->window), reinterpret_cast<POINT*>(&rect), 2);
    lua_createtable(L, 0, 5);
    SetWindowField(L, "WindowHandle", object->window);
    SetNumberField(L, "X", rect.left);
    SetNumberField(L, "Y", rect.top);
    SetNumberField(L, "Width", rect.right - rect.left);
    SetNumberField(L, "Height", rect.bottom - rect.top);
    return 1;
}

int DialogMessage(lua_State* L)
{
    const char* title = luaL_checkstring(L, 1);
    const char* text = luaL_checkstring(L, 2);
    RecordHostDialog(title, text);
    lua_pushnumber(L, 1);
    return 1;
}

void SetGlobalTable(lua_State* L, const char* name, const luaL_Reg* functions)
{
    lua_newtable(L);
    AddFunctions(L, functions);
    lua_setglobal(L, name);
}

}   // namespace

void InstallHostServices(lua_State* L)
{
    lua_newtable(L);
    lua_setglobal(L, "_tblErrorMessages");

    static const luaL_Reg application[] = {{"ResetLastError", ApplicationResetLastError},
                                           {"SetLastError", ApplicationSetLastError},
                                           {"GetLastError", ApplicationGetLastError},
                                           {nullptr, nullptr}};
    static const luaL_Reg debug[] = {{"GetSyntaxErrorString", DebugGetSyntaxErrorString},
                                     {"Print", DebugPrint},
                                     {"ShowWindow", DebugShowWindow},
                                     {nullptr, nullptr}};
    static const luaL_Reg page[] = {{"GetObjectType", PageGetObjectType}, {nullptr, nullptr}};
    static const luaL_Reg dialogEx[] = {{"GetObjectType", DialogExGetObjectType}, {nullptr, nullptr}};
    static const luaL_Reg listBox[] = {{"GetProperties", ListBoxGetProperties}, {nullptr, nullptr}};
    static const luaL_Reg dialog[] = {{"Message", DialogMessage}, {nullptr, nullptr}};
    SetGlobalTable(L, "Application", application);
    SetGlobalTable(L, "Debug", debug);
    SetGlobalTable(L, "Page", page);
    SetGlobalTable(L, "DialogEx", dialogEx);
    SetGlobalTable(L, "ListBox", listBox);
    SetGlobalTable(L, "Dialog", dialog);
}
