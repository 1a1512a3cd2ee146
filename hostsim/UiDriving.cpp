// Real input for the list view: mouse messages are posted at a row's first cell (the list
// view then sends its own notifications), keys are sent, header clicks are posted to the
// header, typed text goes to the focused window, dropped files to the window that accepts them.
// Every helper pumps the queue afterwards. User-interface thread only.
#include "hostsim/UiDriving.h"
#include "hostsim/Objects.h"
#include "hostsim/Pump.h"
#include "hostsim/WideNames.h"
#include <commctrl.h>
#include <cstring>
#include <shlobj.h>
#include <string>
#include <vector>

namespace {

// Modifier keys given as a text such as "ctrl+shift"; they are held down in the thread's
// keyboard state while the input is delivered, so GetKeyState sees them too.
struct Modifiers {
    bool control = false;
    bool shift = false;
    bool alt = false;
};

Modifiers CheckModifiers(lua_State* L, int index)
{
    const char* text = luaL_optstring(L, index, "");
    Modifiers modifiers;
    std::string all = text;
    for (char& c : all)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    modifiers.control = all.find("ctrl") != std::string::npos;
    modifiers.shift = all.find("shift") != std::string::npos;
    modifiers.alt = all.find("alt") != std::string::npos;
    return modifiers;
}

class HeldKeys {
public:
    HeldKeys(const Modifiers& modifiers, int extraKey = 0)
    {
        GetKeyboardState(saved);
        BYTE state[256];
        CopyMemory(state, saved, sizeof state);
        Press(state, VK_CONTROL, modifiers.control);
        Press(state, VK_LCONTROL, modifiers.control);
        Press(state, VK_SHIFT, modifiers.shift);
        Press(state, VK_LSHIFT, modifiers.shift);
        Press(state, VK_MENU, modifiers.alt);
        Press(state, VK_LMENU, modifiers.alt);
        if (extraKey > 0 && extraKey < 256)
            Press(state, extraKey, true);
        SetKeyboardState(state);
    }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;
    ~HeldKeys() { SetKeyboardState(saved); }

private:
    static void Press(BYTE* state, int key, bool down)
    {
        if (down)
            state[key] |= 0x80;
    }
    BYTE saved[256];
};

WPARAM MouseKeys(const Modifiers& modifiers)
{
    return (modifiers.control ? MK_CONTROL : 0) | (modifiers.shift ? MK_SHIFT : 0);
}

// The point of a row's first cell in the list's client coordinates; row -1 is empty space
// below the last row. Scrolls the row into view first when it is outside the client area.
POINT RowPoint(HWND list, int row)
{
    RECT client = {};
    GetClientRect(list, &client);
    int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    if (row < 0 || row >= count) {
        POINT point = {8, client.bottom - 4};
        if (count > 0) {
            RECT last = {};
            last.left = LVIR_BOUNDS;
            if (SendMessageA(list, LVM_GETITEMRECT, count - 1, reinterpret_cast<LPARAM>(&last)) &&
                last.bottom + 6 < client.bottom)
                point.y = last.bottom + 6;
        }
        return point;
    }
    RECT label = {};
    label.left = LVIR_LABEL;
    SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&label));
    if (label.top < 0 || label.bottom > client.bottom) {
        SendMessageA(list, LVM_ENSUREVISIBLE, row, FALSE);
        PumpMessages(0);
        label.left = LVIR_LABEL;
        SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&label));
    }
    int width = label.right - label.left;
    POINT point = {label.left + (width > 8 ? 4 : width / 2), (label.top + label.bottom) / 2};
    return point;
}

void MoveCursorTo(HWND window, POINT point)
{
    ClientToScreen(window, &point);
    SetCursorPos(point.x, point.y);
}

struct MouseStep {
    UINT message;
    bool buttonHeld;
};

void PostMouse(HWND window, POINT point, const MouseStep* steps, int count, WPARAM button, const Modifiers& modifiers)
{
    MoveCursorTo(window, point);
    LPARAM position = MAKELPARAM(point.x, point.y);
    for (int i = 0; i < count; ++i)
        PostMessageA(window, steps[i].message, MouseKeys(modifiers) | (steps[i].buttonHeld ? button : 0), position);
}

int Mouse(lua_State* L, const MouseStep* steps, int count, WPARAM button)
{
    HWND list = CheckListView(L, 1);
    int row = luaL_optint(L, 2, 0);
    Modifiers modifiers = CheckModifiers(L, 3);
    {
        HeldKeys held(modifiers);
        PostMouse(list, RowPoint(list, row), steps, count, button, modifiers);
        PumpMessages(0);
    }
    PumpMessages(0);
    return 0;
}

int HostClick(lua_State* L)
{
    static const MouseStep steps[] = {{WM_LBUTTONDOWN, true}, {WM_LBUTTONUP, false}};
    return Mouse(L, steps, 2, MK_LBUTTON);
}

int HostDoubleClick(lua_State* L)
{
    static const MouseStep steps[] = {
        {WM_LBUTTONDOWN, true}, {WM_LBUTTONUP, false}, {WM_LBUTTONDBLCLK, true}, {WM_LBUTTONUP, false}};
    return Mouse(L, steps, 4, MK_LBUTTON);
}

int HostRightClick(lua_State* L)
{
    static const MouseStep steps[] = {{WM_RBUTTONDOWN, true}, {WM_RBUTTONUP, false}};
    return Mouse(L, steps, 2, MK_RBUTTON);
}

int HostRightDoubleClick(lua_State* L)
{
    static const MouseStep steps[] = {
        {WM_RBUTTONDOWN, true}, {WM_RBUTTONUP, false}, {WM_RBUTTONDBLCLK, true}, {WM_RBUTTONUP, false}};
    return Mouse(L, steps, 4, MK_RBUTTON);
}

int HostKey(lua_State* L)
{
    HWND list = CheckListView(L, 1);
    int key = luaL_checkint(L, 2);
    Modifiers modifiers = CheckModifiers(L, 3);
    SetFocus(list);
    PumpMessages(0);
    LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(static_cast<UINT>(key), 0) & 0xFF) << 16;
    // On a dialog page the keys come through the queue, so that the dialog manager sees them
    // as it sees a user's (TranslateMessage then types the key's character, as a keyboard does).
    auto deliver = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (PageIsDialog())
            PostMessageA(window, message, wParam, lParam);
        else
            SendMessageA(window, message, wParam, lParam);
    };
    {
        HeldKeys held(modifiers, key);
        deliver(list, WM_KEYDOWN, static_cast<WPARAM>(key), 1 | scan);
        PumpMessages(0);
    }
    if (IsWindow(list))   // the key may have destroyed the list
    {
        HeldKeys held(modifiers);
        deliver(list, WM_KEYUP, static_cast<WPARAM>(key), 1 | scan | static_cast<LPARAM>(0xC0000000u));
        PumpMessages(0);
    }
    PumpMessages(0);
    return 0;
}

HWND HeaderOf(HWND list)
{
    return reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
}

// The centre of a header item; a column beyond the last one is a point past the right end.
POINT HeaderPoint(HWND header, int column)
{
    int count = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    RECT item = {};
    if (column >= 0 && column < count) {
        SendMessageA(header, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&item));
        return POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    }
    RECT client = {};
    GetClientRect(header, &client);
    int right = 0;
    for (int i = 0; i < count; ++i)
        if (SendMessageA(header, HDM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item)) && item.right > right)
            right = item.right;
    return POINT{right + 10, client.bottom / 2};
}

HWND CheckHeader(lua_State* L, HWND list)
{
    HWND header = HeaderOf(list);
    if (!header)
        luaL_error(L, "the list view has no header");
    return header;
}

int HostHeaderClick(lua_State* L)
{
    HWND list = CheckListView(L, 1);
    int column = luaL_checkint(L, 2);
    HWND header = CheckHeader(L, list);
    static const MouseStep steps[] = {{WM_LBUTTONDOWN, true}, {WM_LBUTTONUP, false}};
    PostMouse(header, HeaderPoint(header, column), steps, 2, MK_LBUTTON, Modifiers());
    PumpMessages(0);
    return 0;
}

int HostHeaderRightClick(lua_State* L)
{
    HWND list = CheckListView(L, 1);
    int column = luaL_checkint(L, 2);
    HWND header = CheckHeader(L, list);
    MoveCursorTo(header, HeaderPoint(header, column));
    NMHDR notification = {};
    notification.hwndFrom = header;
    notification.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(header));
    notification.code = NM_RCLICK;
    SendMessageA(GetParent(list), WM_NOTIFY, notification.idFrom, reinterpret_cast<LPARAM>(&notification));
    PumpMessages(0);
    return 0;
}

int HostSelect(lua_State* L)
{
    HWND list = CheckListView(L, 1);
    bool all = lua_type(L, 2) == LUA_TSTRING && std::strcmp(lua_tostring(L, 2), "all") == 0;
    if (!all)
        luaL_checktype(L, 2, LUA_TTABLE);
    bool hasFocusRow = !lua_isnoneornil(L, 3);
    int focusRow = luaL_optint(L, 3, -1);
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED;
    item.state = all ? LVIS_SELECTED : 0;   // item -1: every row at once
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
    int count = all ? 0 : static_cast<int>(lua_objlen(L, 2));
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, 2, i);
        int row = static_cast<int>(lua_tonumber(L, -1));
        lua_pop(L, 1);
        item.state = LVIS_SELECTED;
        SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
    if (hasFocusRow) {
        item.stateMask = LVIS_FOCUSED;
        item.state = LVIS_FOCUSED;
        SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(focusRow), reinterpret_cast<LPARAM>(&item));
    }
    PumpMessages(0);
    return 0;
}

int HostFocus(lua_State* L)
{
    SetFocus(CheckListView(L, 1));
    PumpMessages(0);
    return 0;
}

int HostFocusPage(lua_State*)
{
    SetFocus(PageWindow());
    PumpMessages(0);
    return 0;
}

// A real HDROP: DROPFILES followed by the double-NUL-terminated ANSI list.
// A wide drop (the shell's own form): the paths are UTF-8.
HGLOBAL MakeWideDrop(const std::vector<std::string>& paths, POINT point)
{
    std::vector<std::wstring> wide;
    SIZE_T bytes = sizeof(DROPFILES) + sizeof(wchar_t);
    for (const std::string& path : paths) {
        wide.push_back(FromUtf8(path.c_str()));
        bytes += (wide.back().size() + 1) * sizeof(wchar_t);   // with its NUL
    }
    HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!drop)
        return nullptr;
    auto* header = static_cast<DROPFILES*>(GlobalLock(drop));
    header->pFiles = sizeof(DROPFILES);
    header->pt = point;
    header->fWide = TRUE;
    auto* text = reinterpret_cast<wchar_t*>(header + 1);
    for (const std::wstring& path : wide) {
        CopyMemory(text, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
        text += path.size() + 1;
    }
    *text = L'\0';
    GlobalUnlock(drop);
    return drop;
}

HGLOBAL MakeDrop(const std::vector<std::string>& paths, POINT point)
{
    SIZE_T bytes = sizeof(DROPFILES) + 1;
    for (const std::string& path : paths)
        bytes += path.size() + 1;
    HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!drop)
        return nullptr;
    auto* header = static_cast<DROPFILES*>(GlobalLock(drop));
    header->pFiles = sizeof(DROPFILES);
    header->pt = point;
    header->fNC = FALSE;
    header->fWide = FALSE;
    char* text = reinterpret_cast<char*>(header + 1);
    for (const std::string& path : paths) {
        CopyMemory(text, path.c_str(), path.size() + 1);
        text += path.size() + 1;
    }
    *text = '\0';
    GlobalUnlock(drop);
    return drop;
}

// The strings of the array at index (checked to be a table by the caller).
void ReadPaths(lua_State* L, int index, std::vector<std::string>& paths)
{
    int count = static_cast<int>(lua_objlen(L, index));
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, index, i);
        const char* path = lua_tostring(L, -1);
        paths.push_back(path ? path : "");
        lua_pop(L, 1);
    }
}

// The first window from start up to (and including) last that accepts dropped files.
HWND DropTargetFrom(HWND start, HWND last)
{
    for (HWND window = start; window; window = GetParent(window)) {
        if (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)
            return window;
        if (window == last)
            break;
    }
    return nullptr;
}

// Sends WM_DROPFILES with a real HDROP to target; point in the target's client coordinates.
bool SendDrop(HWND target, POINT point, const std::vector<std::string>& paths, bool wide = false)
{
    HGLOBAL drop = wide ? MakeWideDrop(paths, point) : MakeDrop(paths, point);
    if (!drop)
        return false;
    SendMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);   // the receiver frees it
    return true;
}

int HostDropFiles(lua_State* L)
{
    const HostObject& object = CheckHostObject(L, 1);
    luaL_checktype(L, 2, LUA_TTABLE);
    std::vector<std::string> paths;
    ReadPaths(L, 2, paths);
    bool wide = lua_type(L, 3) == LUA_TSTRING && std::strcmp(lua_tostring(L, 3), "wide") == 0;
    HWND list = ObjectListView(object);
    HWND target = DropTargetFrom(list ? list : object.window, object.window);
    if (target) {
        RECT rect = {};
        GetClientRect(list ? list : object.window, &rect);
        POINT point = {rect.right / 2, rect.bottom / 2};
        MapWindowPoints(list ? list : object.window, target, &point, 1);
        if (!SendDrop(target, point, paths, wide))
            target = nullptr;
    }
    paths.clear();
    PumpMessages(0);
    lua_pushboolean(L, target != nullptr);
    return 1;
}

// The deepest visible window at a point given in the client coordinates of top.
HWND WindowAt(HWND top, POINT point)
{
    HWND window = top;
    for (;;) {
        HWND child = ChildWindowFromPointEx(window, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (!child || child == window)
            return window;
        MapWindowPoints(window, child, &point, 1);
        window = child;
    }
}

// Host.DropFilesAt(x, y, paths [, window]): as the shell drops files: the window under the point
// (client coordinates of the page, or of the given top-level window) and its parents up to the
// top are asked in turn; the first that accepts drops gets them. Returns that window, or nil.
int HostDropFilesAt(lua_State* L)
{
    POINT point = {luaL_checkint(L, 1), luaL_checkint(L, 2)};
    HWND top = lua_isnoneornil(L, 4) ? PageWindow() : CheckWindow(L, 4);
    if (!top || !IsWindow(top))
        return luaL_error(L, "Host.DropFilesAt: no window to drop on");
    luaL_checktype(L, 3, LUA_TTABLE);
    std::vector<std::string> paths;
    ReadPaths(L, 3, paths);
    HWND under = WindowAt(top, point);
    HWND target = DropTargetFrom(under, top);
    if (target) {
        MapWindowPoints(top, target, &point, 1);
        if (!SendDrop(target, point, paths))
            target = nullptr;
    }
    paths.clear();
    PumpMessages(0);
    if (target)
        PushWindow(L, target);
    else
        lua_pushnil(L);
    return 1;
}

// Host.Type(text): each character as a user types it into the window that has the keyboard
// focus: WM_KEYDOWN, WM_CHAR and WM_KEYUP, with Shift (or Ctrl, Alt) held where the keyboard
// layout needs it. A list view takes such characters as type-ahead. Returns the window typed into.
int HostType(lua_State* L)
{
    std::size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    HWND focus = GetFocus();
    if (!focus)
        return luaL_error(L, "Host.Type: no window has the keyboard focus");
    for (std::size_t i = 0; i < length && IsWindow(focus); ++i) {
        auto character = static_cast<unsigned char>(text[i]);
        SHORT keyAndShift = VkKeyScanA(static_cast<CHAR>(character));
        int key = keyAndShift == -1 ? 0 : LOBYTE(keyAndShift);
        Modifiers modifiers;
        if (keyAndShift != -1) {
            modifiers.shift = (HIBYTE(keyAndShift) & 1) != 0;
            modifiers.control = (HIBYTE(keyAndShift) & 2) != 0;
            modifiers.alt = (HIBYTE(keyAndShift) & 4) != 0;
        }
        LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(static_cast<UINT>(key), 0) & 0xFF) << 16;
        {
            HeldKeys held(modifiers, key);
            if (key)
                SendMessageA(focus, WM_KEYDOWN, static_cast<WPARAM>(key), 1 | scan);
            if (IsWindow(focus))
                SendMessageA(focus, WM_CHAR, character, 1 | scan);
        }
        if (key && IsWindow(focus)) {
            HeldKeys held(modifiers);
            SendMessageA(focus, WM_KEYUP, static_cast<WPARAM>(key), 1 | scan | static_cast<LPARAM>(0xC0000000u));
        }
        PumpMessages(0);
    }
    PushWindow(L, focus);
    return 1;
}

}   // namespace

void RegisterUiDrivingFunctions(lua_State* L)
{
    static const luaL_Reg functions[] = {{"Click", HostClick},
                                         {"DoubleClick", HostDoubleClick},
                                         {"RightClick", HostRightClick},
                                         {"RightDoubleClick", HostRightDoubleClick},
                                         {"Key", HostKey},
                                         {"HeaderClick", HostHeaderClick},
                                         {"HeaderRightClick", HostHeaderRightClick},
                                         {"Select", HostSelect},
                                         {"Focus", HostFocus},
                                         {"FocusPage", HostFocusPage},
                                         {"DropFiles", HostDropFiles},
                                         {"DropFilesAt", HostDropFilesAt},
                                         {"Type", HostType},
                                         {nullptr, nullptr}};
    AddFunctions(L, functions);
}
