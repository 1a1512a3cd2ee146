// Host.WindowRect, Host.ClientSize, Host.Style, Host.IsWindow and the other read-only looks at
// windows, plus Host.SendMessage and Host.PostMessage with number arguments.
#include "hostsim/WindowQueries.h"
#include <vector>

namespace {

void PushWindowText(lua_State* L, HWND window)
{
    char text[1024] = "";
    GetWindowTextA(window, text, sizeof text);
    lua_pushstring(L, text);
}

void PushClassName(lua_State* L, HWND window)
{
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    lua_pushstring(L, name);
}

int HostWindowRect(lua_State* L)
{
    HWND window = CheckWindow(L, 1);
    RECT rect = {};
    if (!GetWindowRect(window, &rect))
        return 0;
    HWND parent = (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr;
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    lua_pushnumber(L, rect.left);
    lua_pushnumber(L, rect.top);
    lua_pushnumber(L, rect.right - rect.left);
    lua_pushnumber(L, rect.bottom - rect.top);
    return 4;
}

int HostClientSize(lua_State* L)
{
    RECT rect = {};
    if (!GetClientRect(CheckWindow(L, 1), &rect))
        return 0;
    lua_pushnumber(L, rect.right);
    lua_pushnumber(L, rect.bottom);
    return 2;
}

int HostStyle(lua_State* L)
{
    HWND window = CheckWindow(L, 1);
    lua_pushnumber(L, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)));
    lua_pushnumber(L, static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
    return 2;
}

int HostIsWindow(lua_State* L)
{
    lua_pushboolean(L, IsWindow(CheckWindow(L, 1)));
    return 1;
}

int HostIsEnabled(lua_State* L)
{
    lua_pushboolean(L, IsWindowEnabled(CheckWindow(L, 1)));
    return 1;
}

int HostIsVisible(lua_State* L)
{
    lua_pushboolean(L, IsWindowVisible(CheckWindow(L, 1)));
    return 1;
}

int HostWindowText(lua_State* L)
{
    PushWindowText(L, CheckWindow(L, 1));
    return 1;
}

int HostClassName(lua_State* L)
{
    PushClassName(L, CheckWindow(L, 1));
    return 1;
}

int HostParent(lua_State* L)
{
    PushWindow(L, GetParent(CheckWindow(L, 1)));
    return 1;
}

int HostWindowProc(lua_State* L)
{
    lua_pushnumber(L, static_cast<lua_Number>(static_cast<DWORD>(GetWindowLongA(CheckWindow(L, 1), GWL_WNDPROC))));
    return 1;
}

int HostGetProp(lua_State* L)
{
    HWND window = CheckWindow(L, 1);
    const char* name = luaL_checkstring(L, 2);
    lua_pushnumber(L, static_cast<lua_Number>(reinterpret_cast<ULONG_PTR>(GetPropA(window, name))));
    return 1;
}

int HostFocused(lua_State* L)
{
    PushWindow(L, GetFocus());
    return 1;
}

// Host.ModulePath(name) -> the file of a loaded module ("" when it is not loaded).
int HostModulePath(lua_State* L)
{
    char path[MAX_PATH * 2] = "";
    if (HMODULE module = GetModuleHandleA(luaL_checkstring(L, 1)))
        GetModuleFileNameA(module, path, sizeof path);
    lua_pushstring(L, path);
    return 1;
}

int HostChildren(lua_State* L)
{
    HWND window = CheckWindow(L, 1);
    lua_newtable(L);
    int n = 0;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        lua_createtable(L, 0, 4);
        SetWindowField(L, "handle", child);
        PushClassName(L, child);
        lua_setfield(L, -2, "class");
        PushWindowText(L, child);
        lua_setfield(L, -2, "text");
        SetNumberField(L, "id", GetDlgCtrlID(child));
        lua_rawseti(L, -2, ++n);
    }
    return 1;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM lParam)
{
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
    return TRUE;
}

int HostThreadWindows(lua_State* L)
{
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&windows));
    lua_createtable(L, static_cast<int>(windows.size()), 0);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        lua_createtable(L, 0, 5);
        SetWindowField(L, "handle", windows[i]);
        PushClassName(L, windows[i]);
        lua_setfield(L, -2, "class");
        PushWindowText(L, windows[i]);
        lua_setfield(L, -2, "text");
        SetBooleanField(L, "visible", IsWindowVisible(windows[i]));
        SetBooleanField(L, "enabled", IsWindowEnabled(windows[i]));
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// Message arguments: numbers (negative values allowed), or strings passed as pointers to their text.
LPARAM MessageArgument(lua_State* L, int index)
{
    if (lua_type(L, index) == LUA_TSTRING)
        return reinterpret_cast<LPARAM>(lua_tostring(L, index));
    lua_Number value = luaL_optnumber(L, index, 0);
    return value < 0 ? static_cast<LPARAM>(value) : static_cast<LPARAM>(static_cast<ULONG_PTR>(value));
}

int HostSendMessage(lua_State* L)
{
    HWND window = CheckWindow(L, 1);
    UINT message = static_cast<UINT>(luaL_checknumber(L, 2));
    WPARAM wParam = static_cast<WPARAM>(MessageArgument(L, 3));
    LPARAM lParam = MessageArgument(L, 4);
    lua_pushnumber(L, static_cast<lua_Number>(SendMessageA(window, message, wParam, lParam)));
    return 1;
}

int HostPostMessage(lua_State* L)
{
    HWND window = CheckWindow(L, 1);
    UINT message = static_cast<UINT>(luaL_checknumber(L, 2));
    WPARAM wParam = static_cast<WPARAM>(MessageArgument(L, 3));
    LPARAM lParam = MessageArgument(L, 4);
    lua_pushboolean(L, PostMessageA(window, message, wParam, lParam));
    return 1;
}

}   // namespace

void RegisterWindowQueryFunctions(lua_State* L)
{
    static const luaL_Reg functions[] = {{"WindowRect", HostWindowRect},
                                         {"ClientSize", HostClientSize},
                                         {"Style", HostStyle},
                                         {"IsWindow", HostIsWindow},
                                         {"IsEnabled", HostIsEnabled},
                                         {"IsVisible", HostIsVisible},
                                         {"WindowText", HostWindowText},
                                         {"ClassName", HostClassName},
                                         {"Parent", HostParent},
                                         {"WindowProc", HostWindowProc},
                                         {"GetProp", HostGetProp},
                                         {"Children", HostChildren},
                                         {"ThreadWindows", HostThreadWindows},
                                         {"SendMessage", HostSendMessage},
                                         {"PostMessage", HostPostMessage},
                                         {"Focused", HostFocused},
                                         {"ModulePath", HostModulePath},
                                         {nullptr, nullptr}};
    AddFunctions(L, functions);
}
