// The eight query and setter actions: each finds its instance by host object name and works
// on the file list through the by-number control functions. Runs on the script thread.
#include "core/InstanceLookupWin32.h"
#include "actions/NumberRounding.h"
#include "filelist/PathFolderPart.h"
#include "winlib/AnsiTextWin32.h"
#include "core/ScriptFrame.h"
#include "actions/ScriptFunctions.h"
#include "filelist/FileListTypes.h"
#include "actions/HeapTextWin32.h"
#include "winlib/ModuleWin32.h"
#include <cstring>
#include <shellapi.h>

namespace {
// Frame shared by all eight: reset, count, argument 1. Returns the object name.
const char* OpenFrame(lua_State* L, int count)
{
    EnsureModuleStarted();
    ResetHostLastError(L);
    CheckArgCount(L, count);
    return CheckStringArg(L, 1);
}

// The instance's list, or 0 after reporting "Tovelgrid object not found.".
std::int32_t ListOrReport(lua_State* L, const char* objectName)
{
    std::int32_t list = LiveListControl(objectName);
    if (!list)
        SetHostLastError(L, ObjectNotFoundError);
    return list;
}

// Frame of SetPath and SetPattern: object name and a text; the list, or 0 after reporting.
std::int32_t OpenTextSetter(lua_State* L, const char** text)
{
    const char* objectName = OpenFrame(L, 2);
    *text = CheckStringArg(L, 2);
    return ListOrReport(L, objectName);
}

// The folder part of path on the module heap; nullptr without memory. Sized from the path, so a
// folder part too long for the list reaches it whole and is refused there (the list stays as it
// is) instead of being cut to some other folder.
char* FolderPartOnHeap(const char* path)
{
    std::size_t size = std::strlen(path) + 1;
    auto* folder = static_cast<char*>(ModuleAlloc(size));
    if (folder)
        PathFolderPart(path, folder, size, IsSystemLeadByte);
    return folder;
}

// The list shows text, a module-heap text released here; without one (no memory) nothing changes.
void ShowHeapText(std::int32_t list, char* text)
{
    if (!text)
        return;
    SetControlText(list, text);
    ModuleFree(text);
}

const char* TypeName(std::int32_t state)
{
    return IsFileState(state) ? "File" : IsFolderState(state) ? "Folder" : "";
}

// t[key] = value for the table at index -2 (after pushing the value).
void SetArrayNumber(lua_State* L, int key, lua_Number value)
{
    lua_pushnumber(L, key);
    lua_pushnumber(L, value);
    lua_settable(L, -3);
}

void SetArrayString(lua_State* L, int key, const char* value)
{
    lua_pushnumber(L, key);
    lua_pushstring(L, value);
    lua_settable(L, -3);
}

// Table of the selected rows' 0-based indexes under keys 1..k, left on the stack; returns k.
// The indexes live in Lua memory, so nothing is held across the Lua calls.
int PushSelectedIndexes(lua_State* L, std::int32_t list)
{
    lua_createtable(L, 0, 0);
    std::int32_t count = CountControlItems(list);
    int selected = 0;
    for (std::int32_t row = 0; row < count; ++row)
        if (IsSelectedState(ControlItemState(list, row)))
            SetArrayNumber(L, ++selected, row);
    return selected;
}

std::int32_t IndexAt(lua_State* L, int indexTable, int key)
{
    lua_rawgeti(L, indexTable, key);
    auto row = static_cast<std::int32_t>(lua_tonumber(L, -1));
    lua_settop(L, -2);
    return row;
}
}

extern "C" int Tovelgrid_GetPath(lua_State* L) noexcept
{
    const char* objectName = OpenFrame(L, 1);
    std::int32_t list = ListOrReport(L, objectName);
    char folder[PathBufferSize] = "";
    if (list)
        ControlText(list, folder, sizeof folder);
    lua_pushstring(L, folder);
    return 1;
}

extern "C" int Tovelgrid_GetSelectedItem(lua_State* L) noexcept
{
    const char* objectName = OpenFrame(L, 1);
    std::int32_t list = ListOrReport(L, objectName);
    char name[PathBufferSize] = "";
    std::int32_t row = list ? ControlState(list) : -1;
    if (row >= 0)
        ControlItemText(list, row, 0, name, sizeof name);
    lua_pushstring(L, name);
    return 1;
}

extern "C" int Tovelgrid_GetSelectedItemType(lua_State* L) noexcept
{
    const char* objectName = OpenFrame(L, 1);
    std::int32_t list = ListOrReport(L, objectName);
    std::int32_t row = list ? ControlState(list) : -1;
    lua_pushstring(L, row >= 0 ? TypeName(ControlItemState(list, row)) : "");
    return 1;
}

extern "C" int Tovelgrid_GetSelectedItemTable(lua_State* L) noexcept
{
    const char* objectName = OpenFrame(L, 1);
    std::int32_t list = ListOrReport(L, objectName);
    if (!list || CountControlItems(list) < 1) {
        lua_pushnil(L);
        return 1;
    }
    int base = lua_gettop(L);
    int selected = PushSelectedIndexes(L, list);   // base + 1
    if (selected == 0) {
        lua_settop(L, base);
        lua_pushnil(L);
        return 1;
    }
    int indexes = base + 1;
    lua_createtable(L, 0, 0);   // base + 2: the result
    lua_pushstring(L, "Selected");
    lua_pushnumber(L, selected);
    lua_settable(L, -3);
    lua_pushstring(L, "Index");
    lua_pushvalue(L, indexes);
    lua_settable(L, -3);
    char name[PathBufferSize];
    lua_pushstring(L, "Name");
    lua_createtable(L, 0, 0);
    for (int key = 1; key <= selected; ++key) {
        ControlItemText(list, IndexAt(L, indexes, key), 0, name, sizeof name);
        SetArrayString(L, key, name);
    }
    lua_settable(L, -3);
    lua_pushstring(L, "Type");
    lua_createtable(L, 0, 0);
    for (int key = 1; key <= selected; ++key)
        SetArrayString(L, key, IsFolderState(ControlItemState(list, IndexAt(L, indexes, key))) ? "Folder" : "File");
    lua_settable(L, -3);
    return 1;
}

extern "C" int Tovelgrid_SetDisplay(lua_State* L) noexcept
{
    const char* objectName = OpenFrame(L, 2);
    std::int32_t mode = RoundToInt32(ReadNumberArg(L, 2));
    std::int32_t list = ListOrReport(L, objectName);
    if (list)
        SetControlAttribute(list, DisplayModeAttribute, mode);
    return 0;
}

extern "C" int Tovelgrid_SetDropFiles(lua_State* L) noexcept
{
    const char* objectName = OpenFrame(L, 2);
    bool accept = CheckBooleanArg(L, 2);
    if (!ListOrReport(L, objectName))
        return 0;
    std::int32_t container = FindContainer(objectName);
    if (IsLiveControl(container))
        DragAcceptFiles(ControlWindow(container), accept ? TRUE : FALSE);
    return 0;
}

extern "C" int Tovelgrid_SetPath(lua_State* L) noexcept
{
    const char* path = nullptr;
    if (std::int32_t list = OpenTextSetter(L, &path))
        ShowHeapText(list, FolderPartOnHeap(path));
    return 0;
}

extern "C" int Tovelgrid_SetPattern(lua_State* L) noexcept
{
    const char* pattern = nullptr;
    if (std::int32_t list = OpenTextSetter(L, &pattern)) {
        char folder[PathBufferSize];
        ControlText(list, folder, sizeof folder);
        ShowHeapText(list, JoinTextsOnHeap(folder, pattern));
    }
    return 0;
}
