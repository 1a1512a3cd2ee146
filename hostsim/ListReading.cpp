// Host.Rows, Host.RowCount, Host.Columns, Host.ViewMode, Host.DisplayMode, Host.SortMark,
// Host.TopIndex, Host.ItemRect, Host.RowImage, Host.ListExStyle, Host.FindItem: everything is read with list-view
// and header messages, as
// another program would see the list (and, for an owner-data list's data values, with the
// question the list view asks its owner).
#include "hostsim/ListReading.h"
#include "hostsim/Objects.h"
#include "hostsim/WideNames.h"
#include <commctrl.h>
#include <string>

namespace {

constexpr int CellTextBytes = 1024;

int ColumnCount(HWND list)
{
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    if (header)
        return static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    int count = 0;
    LVCOLUMNA column = {};
    column.mask = LVCF_WIDTH;
    while (count < 256 && SendMessageA(list, LVM_GETCOLUMNA, count, reinterpret_cast<LPARAM>(&column)))
        ++count;
    return count;
}

// What the list view asks an owner-data list's owner for a row as it paints: LVN_GETDISPINFO to
// the list's parent.
LVITEMA AskOwner(HWND list, int row, UINT mask)
{
    NMLVDISPINFOA info = {};
    info.hdr.hwndFrom = list;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetWindowLongPtrA(list, GWLP_ID));
    info.hdr.code = LVN_GETDISPINFOA;
    info.item.mask = mask;
    info.item.iItem = row;
    SendMessageA(GetParent(list), WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    return info.item;
}

bool IsOwnerData(HWND list)
{
    return (GetWindowLongPtrA(list, GWL_STYLE) & LVS_OWNERDATA) != 0;
}

// A row's data value. An owner-data list view keeps none (it reads as 0), so its owner is asked.
LPARAM RowData(HWND list, int row, LPARAM fromList)
{
    return IsOwnerData(list) ? AskOwner(list, row, LVIF_PARAM).lParam : fromList;
}

void PushRow(lua_State* L, HWND list, int row, int columns)
{
    lua_createtable(L, columns, 3);
    for (int column = 0; column < (columns > 0 ? columns : 1); ++column) {
        char text[CellTextBytes] = "";
        LVITEMA item = {};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
        text[sizeof text - 1] = '\0';
        lua_pushstring(L, text);
        lua_rawseti(L, -2, column + 1);
    }
    LVITEMA item = {};
    item.mask = LVIF_PARAM | LVIF_STATE;
    item.iItem = row;
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    SetNumberField(L, "kind", static_cast<lua_Number>(RowData(list, row, item.lParam)));
    SetBooleanField(L, "selected", (item.state & LVIS_SELECTED) != 0);
    SetBooleanField(L, "focused", (item.state & LVIS_FOCUSED) != 0);
}

int HostRows(lua_State* L)
{
    HWND list = CheckListView(L, 1);
    int rows = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    int columns = ColumnCount(list);
    lua_createtable(L, rows, 0);
    for (int row = 0; row < rows; ++row) {
        PushRow(L, list, row, columns);
        lua_rawseti(L, -2, row + 1);
    }
    return 1;
}

int HostRow(lua_State* L)
{
    HWND list = CheckListView(L, 1);
    int row = luaL_checkint(L, 2);
    if (row < 0 || row >= static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0))) {
        lua_pushnil(L);
        return 1;
    }
    PushRow(L, list, row, ColumnCount(list));
    return 1;
}

int HostRowCount(lua_State* L)
{
    HWND list = CheckListView(L, 1);
    lua_pushnumber(L, static_cast<lua_Number>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)));
    return 1;
}

const char* AlignmentName(int format)
{
    switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
        return "right";
    case LVCFMT_CENTER:
        return "center";
    default:
        return "left";
    }
}

int HostColumns(lua_State* L)
{
    HWND list = CheckListView(L, 1);
    int columns = ColumnCount(list);
    lua_createtable(L, columns, 0);
    for (int index = 0; index < columns; ++index) {
        char caption[CellTextBytes] = "";
        LVCOLUMNA column = {};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
        column.pszText = caption;
        column.cchTextMax = sizeof caption;
        SendMessageA(list, LVM_GETCOLUMNA, index, reinterpret_cast<LPARAM>(&column));
        caption[sizeof caption - 1] = '\0';
        lua_createtable(L, 0, 3);
        SetStringField(L, "caption", caption);
        SetNumberField(L, "width", column.cx);
        SetStringField(L, "align", AlignmentName(column.fmt));
        lua_rawseti(L, -2, index + 1);
    }
    return 1;
}

int HostViewMode(lua_State* L)
{
    HWND list = CheckListView(L, 1);
    lua_pushnumber(L, static_cast<lua_Number>(GetWindowLongA(list, GWL_STYLE) & LVS_TYPEMASK));
    return 1;
}

// The view style in the numbering of the plugin's display constants (Tovelgrid_LargeIcon 0,
// Tovelgrid_SmallIcon 1, Tovelgrid_List 2, Tovelgrid_Report 3).
int HostDisplayMode(lua_State* L)
{
    HWND list = CheckListView(L, 1);
    int mode = 0;
    switch (GetWindowLongA(list, GWL_STYLE) & LVS_TYPEMASK) {
    case LVS_SMALLICON:
        mode = 1;
        break;
    case LVS_LIST:
        mode = 2;
        break;
    case LVS_REPORT:
        mode = 3;
        break;
    default:
        mode = 0;
    }
    lua_pushnumber(L, mode);
    return 1;
}

// "up", "down" or "" for the header item's HDF_SORTUP / HDF_SORTDOWN mark; nil without that item.
int HostSortMark(lua_State* L)
{
    HWND list = CheckListView(L, 1);
    int column = luaL_checkint(L, 2);
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    HDITEMA item = {};
    item.mask = HDI_FORMAT;
    if (!header || column < 0 || !SendMessageA(header, HDM_GETITEMA, column, reinterpret_cast<LPARAM>(&item))) {
        lua_pushnil(L);
        return 1;
    }
    lua_pushstring(L, (item.fmt & HDF_SORTUP) ? "up" : (item.fmt & HDF_SORTDOWN) ? "down" : "");
    return 1;
}

// Host.TextWidth(name, text) -> the text's width in the list view's font (LVM_GETSTRINGWIDTH).
int HostTextWidth(lua_State* L)
{
    HWND list = CheckListView(L, 1);
    const char* text = luaL_checkstring(L, 2);
    lua_pushnumber(L,
                   static_cast<lua_Number>(SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text))));
    return 1;
}

int HostTopIndex(lua_State* L)
{
    HWND list = CheckListView(L, 1);
    lua_pushnumber(L, static_cast<lua_Number>(SendMessageA(list, LVM_GETTOPINDEX, 0, 0)));
    return 1;
}

int HostItemRect(lua_State* L)
{
    HWND list = CheckListView(L, 1);
    RECT bounds = {LVIR_BOUNDS, 0, 0, 0};
    if (!SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(luaL_checkint(L, 2)),
                      reinterpret_cast<LPARAM>(&bounds)))
        return 0;
    return PushRectangle(L, bounds);
}

// The image index of a row, asked as the list view asks when it paints (of an owner-data list,
// its owner).
int HostRowImage(lua_State* L)
{
    HWND list = CheckListView(L, 1);
    int row = luaL_checkint(L, 2);
    LVITEMA item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    if (IsOwnerData(list))
        item = AskOwner(list, row, LVIF_IMAGE);
    else
        SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    lua_pushnumber(L, item.iImage);
    return 1;
}

int HostListExStyle(lua_State* L)
{
    HWND list = CheckListView(L, 1);
    lua_pushnumber(L,
                   static_cast<lua_Number>(static_cast<DWORD>(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0))));
    return 1;
}

int HostSelectedRows(lua_State* L)
{
    HWND list = CheckListView(L, 1);
    lua_newtable(L);
    int n = 0;
    for (int row = -1; (row = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, row, LVNI_SELECTED))) >= 0;) {
        lua_pushnumber(L, row);
        lua_rawseti(L, -2, ++n);
    }
    return 1;
}

// Host.FindItem(name, start, flags [, text [, param]]) -> the row LVM_FINDITEMW answers (-1 for
// none); text is UTF-8.
int HostFindItem(lua_State* L)
{
    HWND list = CheckListView(L, 1);
    std::wstring text = FromUtf8(luaL_optstring(L, 4, ""));
    LVFINDINFOW find = {};
    find.flags = static_cast<UINT>(luaL_checknumber(L, 3));
    find.psz = text.c_str();
    find.lParam = static_cast<LPARAM>(luaL_optnumber(L, 5, 0));
    auto start = static_cast<int>(luaL_checkint(L, 2));
    lua_pushnumber(L,
                   static_cast<lua_Number>(
                       SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(&find))));
    return 1;
}

}   // namespace

void RegisterListReadingFunctions(lua_State* L)
{
    static const luaL_Reg functions[] = {{"Rows", HostRows},
                                         {"Row", HostRow},
                                         {"RowCount", HostRowCount},
                                         {"Columns", HostColumns},
                                         {"ViewMode", HostViewMode},
                                         {"TopIndex", HostTopIndex},
                                         {"ItemRect", HostItemRect},
                                         {"RowImage", HostRowImage},
                                         {"DisplayMode", HostDisplayMode},
                                         {"SortMark", HostSortMark},
                                         {"TextWidth", HostTextWidth},
                                         {"ListExStyle", HostListExStyle},
                                         {"SelectedRows", HostSelectedRows},
                                         {"FindItem", HostFindItem},
                                         {nullptr, nullptr}};
    AddFunctions(L, functions);
}
