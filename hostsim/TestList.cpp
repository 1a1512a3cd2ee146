// Host.AddTestList builds list box -> container -> report list view, filled from a table; the
// container records the notifications it receives and the files dropped on it, and
// Host.TestListEvents hands them out. Host.MessageBox shows a real message box owned by the page.
#include "hostsim/TestList.h"
#include "hostsim/Objects.h"
#include "hostsim/Pump.h"
#include <commctrl.h>
#include <shellapi.h>
#include <string>
#include <vector>

void InitHostCommonControls()
{
    using InitProc = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    static bool done = false;
    if (done)
        return;
    HMODULE library = LoadLibraryA("comctl32.dll");   // stays loaded, as an import would
    auto init = ExportOf<InitProc>(library, "InitCommonControlsEx");
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    done = init && init(&controls);
}

namespace {

constexpr char ContainerClassName[] = "HostsimTestContainer";
constexpr int TestListId = 1;

struct TestListEvent {
    std::string source;   // "list", "header", "drop", "command"
    int code;
    int item;
    std::string text;
};

std::vector<TestListEvent> events;

// As a sortable list shows its order: the clicked column's header gets the up mark, or the down
// mark when it had the up mark; every other header item loses its mark.
void MarkSortColumn(HWND list, int column)
{
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    int count = header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    for (int i = 0; i < count; ++i) {
        HDITEMA item = {};
        item.mask = HDI_FORMAT;
        SendMessageA(header, HDM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        bool wasUp = (item.fmt & HDF_SORTUP) != 0;
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (i == column)
            item.fmt |= wasUp ? HDF_SORTDOWN : HDF_SORTUP;
        SendMessageA(header, HDM_SETITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
}

void RecordNotification(HWND container, const NMHDR* header)
{
    HWND list = GetDlgItem(container, TestListId);
    bool fromList = header->hwndFrom == list;
    int item = -1;
    if (fromList &&
        (header->code == NM_CLICK || header->code == NM_DBLCLK || header->code == NM_RCLICK ||
         header->code == NM_RDBLCLK || header->code == LVN_ITEMACTIVATE))
        item = reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem;
    else if (fromList && (header->code == LVN_COLUMNCLICK || header->code == LVN_ITEMCHANGED))
        item = header->code == LVN_COLUMNCLICK ? reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem
                                               : reinterpret_cast<const NMLISTVIEW*>(header)->iItem;
    else if (fromList && header->code == LVN_KEYDOWN)
        item = reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey;
    events.push_back(TestListEvent{fromList ? "list" : "header", static_cast<int>(header->code), item, ""});
    if (fromList && header->code == LVN_COLUMNCLICK)
        MarkSortColumn(list, item);
}

void RecordDrop(HDROP drop)
{
    UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        char path[MAX_PATH * 2] = "";
        DragQueryFileA(drop, i, path, sizeof path);
        events.push_back(TestListEvent{"drop", WM_DROPFILES, static_cast<int>(i), path});
    }
    DragFinish(drop);
}

LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NOTIFY:
        RecordNotification(window, reinterpret_cast<const NMHDR*>(lParam));
        return 0;
    case WM_DROPFILES:
        RecordDrop(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_CONTEXTMENU:
        events.push_back(TestListEvent{"contextmenu", WM_CONTEXTMENU, -1, ""});
        return 0;
    case WM_SIZE:
        if (HWND list = GetDlgItem(window, TestListId))
            MoveWindow(list, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool RegisterContainerClass()
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ContainerProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = ContainerClassName;
    return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Strings of t[i] (an array of strings) into out.
void ReadStrings(lua_State* L, int index, std::vector<std::string>& out)
{
    int count = lua_istable(L, index) ? static_cast<int>(lua_objlen(L, index)) : 0;
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, index, i);
        const char* text = lua_tostring(L, -1);
        out.push_back(text ? text : "");
        lua_pop(L, 1);
    }
}

void FillList(HWND list, const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& rows)
{
    for (std::size_t c = 0; c < columns.size(); ++c) {
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = c == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT;
        column.cx = 100;
        column.pszText = const_cast<char*>(columns[c].c_str());
        SendMessageA(list, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&column));
    }
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            LVITEMA item = {};
            item.iItem = static_cast<int>(r);
            item.iSubItem = static_cast<int>(c);
            item.pszText = const_cast<char*>(rows[r][c].c_str());
            if (c == 0) {
                item.mask = LVIF_TEXT | LVIF_PARAM;
                item.lParam = static_cast<LPARAM>(100 + r);
                SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
            } else
                SendMessageA(list, LVM_SETITEMTEXTA, r, reinterpret_cast<LPARAM>(&item));
        }
}

// Host.AddTestList(name, x, y, w, h, columns, rows): rows is an array of arrays of cell texts;
// each row's lParam is 100 + its index. The container accepts dropped files.
int HostAddTestList(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    luaL_checktype(L, 6, LUA_TTABLE);
    luaL_checktype(L, 7, LUA_TTABLE);
    lua_getglobal(L, "Host");
    lua_getfield(L, -1, "AddListBox");
    for (int i = 1; i <= 5; ++i)
        lua_pushvalue(L, i);
    lua_call(L, 5, 1);
    HWND listBox = CheckWindow(L, -1);
    InitHostCommonControls();
    std::vector<std::string> columns;
    ReadStrings(L, 6, columns);
    std::vector<std::vector<std::string>> rows(lua_objlen(L, 7));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        lua_rawgeti(L, 7, static_cast<int>(r + 1));
        ReadStrings(L, lua_gettop(L), rows[r]);
        lua_pop(L, 1);
    }
    RECT client = {};
    GetClientRect(listBox, &client);
    HWND container = RegisterContainerClass()
        ? CreateWindowExA(WS_EX_ACCEPTFILES, ContainerClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                          client.bottom, listBox, nullptr, nullptr, nullptr)
        : nullptr;
    HWND list = container
        ? CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0,
                          client.right, client.bottom, container, reinterpret_cast<HMENU>(TestListId), nullptr, nullptr)
        : nullptr;
    if (list)
        FillList(list, columns, rows);
    columns.clear();
    rows.clear();
    if (!list)
        return luaL_error(L, "Host.AddTestList: cannot create the list for '%s'", name);
    PumpMessages(0);
    events.clear();
    return 1;   // the list box's handle from Host.AddListBox
}

int HostTestListEvents(lua_State* L)
{
    std::vector<TestListEvent> taken;
    taken.swap(events);
    lua_createtable(L, static_cast<int>(taken.size()), 0);
    for (std::size_t i = 0; i < taken.size(); ++i) {
        lua_createtable(L, 0, 4);
        SetStringField(L, "source", taken[i].source.c_str());
        SetNumberField(L, "code", taken[i].code);
        SetNumberField(L, "item", taken[i].item);
        SetStringField(L, "text", taken[i].text.c_str());
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

int HostMessageBox(lua_State* L)
{
    const char* caption = luaL_checkstring(L, 1);
    const char* text = luaL_checkstring(L, 2);
    UINT type = static_cast<UINT>(luaL_optnumber(L, 3, MB_OK));
    lua_pushnumber(L, MessageBoxA(PageWindow(), text, caption, type));
    return 1;
}

}   // namespace

void RegisterTestListFunctions(lua_State* L)
{
    static const luaL_Reg functions[] = {{"AddTestList", HostAddTestList},
                                         {"TestListEvents", HostTestListEvents},
                                         {"MessageBox", HostMessageBox},
                                         {nullptr, nullptr}};
    AddFunctions(L, functions);
}
