// The list view's item states and scrolling, for the sort and the refresh. UI thread only.
#include "filelist/rows/ListViewStateWin32.h"
#include <commctrl.h>

namespace {
void SetRowState(HWND list, int row, UINT state, UINT mask)
{
    LVITEMA item = {};
    item.stateMask = mask;
    item.state = state;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}
}

HWND ListHeader(HWND list)
{
    return reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
}

int NextListRow(HWND list, int after, UINT which)
{
    return static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(after), which));
}

int SelectedRowCount(HWND list)
{
    return static_cast<int>(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0));
}

int TopRow(HWND list)
{
    return static_cast<int>(SendMessageA(list, LVM_GETTOPINDEX, 0, 0));
}

void ClearSelection(HWND list)
{
    SetRowState(list, -1, 0, LVIS_SELECTED);
}

void SelectRow(HWND list, int row)
{
    SetRowState(list, row, LVIS_SELECTED, LVIS_SELECTED);
}

void DeselectRow(HWND list, int row)
{
    SetRowState(list, row, 0, LVIS_SELECTED);
}

bool IsRowSelected(HWND list, int row)
{
    return (SendMessageA(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

void SelectAllRows(HWND list)
{
    SetRowState(list, -1, LVIS_SELECTED, LVIS_SELECTED);
}

void FocusRow(HWND list, int row)
{
    SetRowState(list, row, LVIS_FOCUSED, LVIS_FOCUSED);
    SendMessageA(list, LVM_SETSELECTIONMARK, 0, row);
}

void ScrollRowToTop(HWND list, int row)
{
    if ((GetWindowLongPtrA(list, GWL_STYLE) & LVS_TYPEMASK) != LVS_REPORT) {
        SendMessageA(list, LVM_ENSUREVISIBLE, row, FALSE);
        return;
    }
    RECT bounds = {LVIR_BOUNDS, 0, 0, 0};
    if (!SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&bounds)))
        return;
    int top = TopRow(list);
    SendMessageA(list, LVM_SCROLL, 0, (row - top) * (bounds.bottom - bounds.top));
}

int RowsPerPage(HWND list)
{
    return static_cast<int>(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
}

void RedrawRowsInView(HWND list)
{
    RECT area;
    if (!GetClientRect(list, &area))
        return;
    DWORD view = static_cast<DWORD>(GetWindowLongPtrA(list, GWL_STYLE)) & LVS_TYPEMASK;
    RECT top = {LVIR_BOUNDS, 0, 0, 0};
    if (view == LVS_REPORT && SendMessageA(list, LVM_GETITEMRECT, TopRow(list), reinterpret_cast<LPARAM>(&top)) &&
        top.top > area.top)
        area.top = top.top;   // below the header
    InvalidateRect(list, &area, FALSE);
}
