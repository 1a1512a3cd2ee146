// Host.WindowRect, Host.ClientSize, Host.Style, Host.IsWindow and the other read-only looks at
// windows, plus Host.SendMessage and Host.PostMessage with number arguments, and Host.Subclass:
// a procedure of hostsim's own on top of a window's chain, as a host may install one.
#include "hostsim/WindowQueries.h"
#include <vector>

bool HasOwnManifest()
{
    return FindResourceA(nullptr, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)) != nullptr;
}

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
    return PushRectangle(L, rect);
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

// Host.ClassModule(h) -> the file of the module that holds the window class's procedure: for a
// common control, which comctl32 the window comes from.
int HostClassModule(lua_State* L)
{
    auto procedure = reinterpret_cast<LPCWSTR>(GetClassLongPtrW(CheckWindow(L, 1), GCLP_WNDPROC));
    HMODULE module = nullptr;
    wchar_t path[MAX_PATH * 2] = L"";
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           procedure, &module))
        GetModuleFileNameW(module, path, MAX_PATH * 2);
    char text[MAX_PATH * 4] = "";
    WideCharToMultiByte(CP_UTF8, 0, path, -1, text, sizeof text, nullptr, nullptr);
    lua_pushstring(L, text);
    return 1;
}

// Host.HasManifest() -> whether this hostsim carries its manifest (common controls version 6 for
// the whole process); hostsim_nomanifest is the same host without it.
int HostHasManifest(lua_State* L)
{
    lua_pushboolean(L, HasOwnManifest());
    return 1;
}

// Host.WineVersion() -> the Wine release ("8.0", "10.0") or nil on Windows.
int HostWineVersion(lua_State* L)
{
    using VersionFunction = const char*(__cdecl*)();
    auto version = ExportOf<VersionFunction>(GetModuleHandleA("ntdll.dll"), "wine_get_version");
    if (version)
        lua_pushstring(L, version());
    else
        lua_pushnil(L);
    return 1;
}

// Windows that Host.Subclass took over: the procedure each replaced and the WM_SIZE count.
struct Subclassed {
    HWND window;
    WNDPROC previous;
    int sizes;
};
std::vector<Subclassed> subclassed;

Subclassed* FindSubclassed(HWND window)
{
    for (Subclassed& entry : subclassed)
        if (entry.window == window)
            return &entry;
    return nullptr;
}

LRESULT CALLBACK HostSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Subclassed* entry = FindSubclassed(window);
    if (!entry)
        return DefWindowProcA(window, message, wParam, lParam);
    WNDPROC previous = entry->previous;
    if (message == WM_SIZE)
        ++entry->sizes;
    else if (message == WM_NCDESTROY)
        subclassed.erase(subclassed.begin() + (entry - subclassed.data()));
    return CallWindowProcA(previous, window, message, wParam, lParam);
}

// Host.Subclass(h) -> true: hostsim's procedure goes on top of the window's chain with
// SetWindowLongPtr (the plain way, as a host does), handing every message on.
int HostSubclass(lua_State* L)
{
    HWND window = CheckWindow(L, 1);
    Subclassed* entry = FindSubclassed(window);
    if (!entry) {
        subclassed.push_back({window, nullptr, 0});
        entry = &subclassed.back();
        entry->previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HostSubclassProc)));
    }
    lua_pushboolean(L, entry->previous != nullptr);
    return 1;
}

// Host.SubclassSizes(h) -> the WM_SIZE messages hostsim's procedure saw on the window.
int HostSubclassSizes(lua_State* L)
{
    Subclassed* entry = FindSubclassed(CheckWindow(L, 1));
    lua_pushnumber(L, entry ? entry->sizes : 0);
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
                                         {"ClassModule", HostClassModule},
                                         {"HasManifest", HostHasManifest},
                                         {"WineVersion", HostWineVersion},
                                         {"Subclass", HostSubclass},
                                         {"SubclassSizes", HostSubclassSizes},
                                         {nullptr, nullptr}};
    AddFunctions(L, functions);
}
