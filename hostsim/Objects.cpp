// The page window, the optional dialog window and the host objects declared by the script.
// Everything runs on the script's (user-interface) thread.
#include "hostsim/Objects.h"
#include "hostsim/PageMessages.h"
#include <commctrl.h>
#include <vector>

namespace {

constexpr char PageClassName[] = "HostsimPage";
constexpr char DialogClassName[] = "HostsimDialog";

HINSTANCE hostInstance;
HWND pageWindow;
HWND dialogWindow;
bool pageClosed;
bool pageIsDialog;
int nextObjectId = 1000;
std::vector<HostObject> objects;

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        if (window == pageWindow) {
            pageWindow = nullptr;
            pageClosed = true;
        } else if (window == dialogWindow)
            dialogWindow = nullptr;
        return 0;
    default:
        if (window == pageWindow)
            RecordPageMessage(message, wParam, lParam);
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool RegisterHostClass(const char* name)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = HostWindowProc;
    windowClass.hInstance = hostInstance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreateTopLevel(const char* className, const char* title, int x, int y)
{
    HWND window = CreateWindowExA(0, className, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, 800, 600, nullptr,
                                  nullptr, hostInstance, nullptr);
    if (window) {
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
    }
    return window;
}

// A dialog page, as a host builds its dialog pages: a dialog-manager window with a default
// button (IDOK, bottom right); its loop runs every message through IsDialogMessage.
INT_PTR CALLBACK PageDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(window);
        return TRUE;
    case WM_DESTROY:
        pageWindow = nullptr;
        pageClosed = true;
        return TRUE;
    default:
        RecordPageMessage(message, wParam, lParam);
        return message == WM_COMMAND ? TRUE : FALSE;
    }
}

HWND CreateDialogPage(const char* title)
{
    // DLGTEMPLATE without items, then the default button as a real child of the dialog.
    alignas(4) WORD words[64] = {};
    std::size_t used = 0;
    auto putWord = [&](WORD w) { words[used++] = w; };
    auto putLong = [&](DWORD d) {
        putWord(LOWORD(d));
        putWord(HIWORD(d));
    };
    putLong(WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | DS_3DLOOK);
    putLong(WS_EX_CONTROLPARENT);
    for (WORD w : {WORD(0), WORD(0), WORD(0), WORD(100), WORD(100), WORD(0), WORD(0)})
        putWord(w);   // no items, position and size (set below), no menu, the dialog class
    for (const char* c = title; *c; ++c)
        putWord(static_cast<WORD>(*c));
    putWord(0);
    HWND window = CreateDialogIndirectParamA(hostInstance, reinterpret_cast<const DLGTEMPLATE*>(words), nullptr,
                                             PageDialogProc, 0);
    if (!window)
        return nullptr;
    SetWindowPos(window, nullptr, 40, 40, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    HWND ok = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 690, 520, 80,
                              24, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), hostInstance, nullptr);
    SendMessageA(window, DM_SETDEFID, IDOK, 0);
    SendMessageA(ok, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    return window;
}

HWND DialogWindow()
{
    if (!dialogWindow && RegisterHostClass(DialogClassName))
        dialogWindow = CreateTopLevel(DialogClassName, "hostsim dialog", 120, 80);
    return dialogWindow;
}

HWND PlaceWindow(ObjectPlace place)
{
    return place == ObjectPlace::Dialog ? DialogWindow() : pageWindow;
}

ObjectPlace CheckPlace(lua_State* L, int index)
{
    static const char* const names[] = {"page", "dialog", nullptr};
    return luaL_checkoption(L, index, "page", names) == 1 ? ObjectPlace::Dialog : ObjectPlace::Page;
}

std::vector<HostObject>::iterator FindObjectEntry(const char* name)
{
    for (auto it = objects.begin(); it != objects.end(); ++it)
        if (it->name == name)
            return it;
    return objects.end();
}

// Declares an object; an object of the same name is destroyed and replaced.
HWND AddObject(const char* name, int type, ObjectPlace place, const char* className, DWORD style, int x, int y,
               int width, int height)
{
    HWND parent = PlaceWindow(place);
    if (!parent)
        return nullptr;
    auto old = FindObjectEntry(name);
    if (old != objects.end()) {
        HWND oldWindow = old->window;
        objects.erase(old);
        if (IsWindow(oldWindow))
            DestroyWindow(oldWindow);
    }
    HWND window = CreateWindowExA(0, className, name, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextObjectId++)), hostInstance, nullptr);
    if (window)
        objects.push_back(HostObject{name, type, window, place});
    return window;
}

HWND FindListViewInside(HWND window)
{
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[64];
        if (GetClassNameA(child, className, sizeof className) && lstrcmpiA(className, WC_LISTVIEWA) == 0)
            return child;
        if (HWND inner = FindListViewInside(child))
            return inner;
    }
    return nullptr;
}

int HostAddListBox(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    int x = luaL_checkint(L, 2), y = luaL_checkint(L, 3);
    int width = luaL_checkint(L, 4), height = luaL_checkint(L, 5);
    ObjectPlace place = CheckPlace(L, 6);
    HWND window = AddObject(name, ListBoxObjectType, place, "LISTBOX",
                            WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, x, y, width, height);
    if (!window)
        return luaL_error(L, "Host.AddListBox: cannot create the list box '%s' (error %d)", name,
                          static_cast<int>(GetLastError()));
    PushWindow(L, window);
    return 1;
}

int HostAddObject(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    int type = luaL_checkint(L, 2);
    ObjectPlace place = CheckPlace(L, 3);
    int index = static_cast<int>(objects.size());
    HWND window = AddObject(name, type, place, "STATIC", SS_LEFT, 10, 420 + (index % 8) * 20, 200, 18);
    if (!window)
        return luaL_error(L, "Host.AddObject: cannot create the object '%s'", name);
    PushWindow(L, window);
    return 1;
}

int HostWindow(lua_State* L)
{
    const HostObject* object = FindHostObject(luaL_checkstring(L, 1));
    PushWindow(L, object ? object->window : nullptr);
    return 1;
}

int HostPage(lua_State* L)
{
    PushWindow(L, pageWindow);
    return 1;
}

int HostDialog(lua_State* L)
{
    PushWindow(L, DialogWindow());
    return 1;
}

int HostListView(lua_State* L)
{
    const HostObject* object = FindHostObject(luaL_checkstring(L, 1));
    PushWindow(L, object ? ObjectListView(*object) : nullptr);
    return 1;
}

int HostContainer(lua_State* L)
{
    const HostObject* object = FindHostObject(luaL_checkstring(L, 1));
    HWND list = object ? ObjectListView(*object) : nullptr;
    PushWindow(L, list ? GetParent(list) : nullptr);
    return 1;
}

int HostHeader(lua_State* L)
{
    const HostObject* object = FindHostObject(luaL_checkstring(L, 1));
    HWND list = object ? ObjectListView(*object) : nullptr;
    PushWindow(L, list ? reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)) : nullptr);
    return 1;
}

int HostResize(lua_State* L)
{
    const HostObject& object = CheckHostObject(L, 1);
    int width = luaL_checkint(L, 2), height = luaL_checkint(L, 3);
    SetWindowPos(object.window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

int HostMove(lua_State* L)
{
    const HostObject& object = CheckHostObject(L, 1);
    int x = luaL_checkint(L, 2), y = luaL_checkint(L, 3);
    SetWindowPos(object.window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

int HostDestroy(lua_State* L)
{
    auto it = FindObjectEntry(luaL_checkstring(L, 1));
    if (it == objects.end())
        return luaL_error(L, "Host.Destroy: unknown host object '%s'", lua_tostring(L, 1));
    HWND window = it->window;
    objects.erase(it);   // forgotten first: the destruction may run script callbacks
    lua_pushboolean(L, IsWindow(window) && DestroyWindow(window));
    return 1;
}

int HostObjects(lua_State* L)
{
    lua_createtable(L, static_cast<int>(objects.size()), 0);
    int n = 0;
    for (const HostObject& object : objects) {
        lua_createtable(L, 0, 4);
        SetStringField(L, "name", object.name.c_str());
        SetNumberField(L, "type", object.type);
        SetWindowField(L, "handle", object.window);
        SetStringField(L, "where", object.place == ObjectPlace::Dialog ? "dialog" : "page");
        lua_rawseti(L, -2, ++n);
    }
    return 1;
}

}   // namespace

bool CreatePageWindow(HINSTANCE instance, bool dialogPage)
{
    hostInstance = instance;
    pageIsDialog = dialogPage;
    if (dialogPage) {
        pageWindow = CreateDialogPage("hostsim");
        return pageWindow != nullptr;
    }
    if (!RegisterHostClass(PageClassName))
        return false;
    pageWindow = CreateTopLevel(PageClassName, "hostsim", 40, 40);
    return pageWindow != nullptr;
}

bool PageIsDialog()
{
    return pageIsDialog;
}

void DestroyHostWindows()
{
    objects.clear();
    if (dialogWindow)
        DestroyWindow(dialogWindow);
    if (pageWindow)
        DestroyWindow(pageWindow);
}

HWND PageWindow()
{
    return pageWindow;
}

bool PageWindowClosed()
{
    return pageClosed;
}

const HostObject* FindHostObject(const char* name)
{
    auto it = FindObjectEntry(name);
    if (it == objects.end())
        return nullptr;
    if (!IsWindow(it->window))   // destroyed behind our back (by the plugin or with its parent)
    {
        objects.erase(it);
        return nullptr;
    }
    return &*it;
}

std::vector<std::string> HostObjectNames()
{
    std::vector<std::string> names;
    for (const HostObject& object : objects)
        if (IsWindow(object.window))
            names.push_back(object.name);
    return names;
}

int HostObjectType(const char* name, ObjectPlace place)
{
    const HostObject* object = FindHostObject(name);
    return object && object->place == place ? object->type : -1;
}

HWND ObjectListView(const HostObject& object)
{
    return FindListViewInside(object.window);
}

const HostObject& CheckHostObject(lua_State* L, int index)
{
    const char* name = luaL_checkstring(L, index);
    const HostObject* object = FindHostObject(name);
    if (!object)
        luaL_error(L, "unknown host object '%s'", name);
    return *object;
}

HWND CheckListView(lua_State* L, int index)
{
    const HostObject& object = CheckHostObject(L, index);
    HWND list = ObjectListView(object);
    if (!list)
        luaL_error(L, "host object '%s' holds no list view", object.name.c_str());
    return list;
}

void RegisterObjectFunctions(lua_State* L)
{
    static const luaL_Reg functions[] = {{"AddListBox", HostAddListBox},
                                         {"AddObject", HostAddObject},
                                         {"Window", HostWindow},
                                         {"Page", HostPage},
                                         {"Dialog", HostDialog},
                                         {"ListView", HostListView},
                                         {"Container", HostContainer},
                                         {"Header", HostHeader},
                                         {"Resize", HostResize},
                                         {"Move", HostMove},
                                         {"Destroy", HostDestroy},
                                         {"Objects", HostObjects},
                                         {nullptr, nullptr}};
    AddFunctions(L, functions);
}
