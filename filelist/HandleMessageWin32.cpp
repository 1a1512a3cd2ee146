// The file list's HandleMessage: the monitor's refresh and the list view's notifications, which
// reach it after the container's own procedures have seen them. UI thread only.
#include "filelist/HandleMessageWin32.h"
#include <commctrl.h>
#include <cstring>
#include "filelist/ControlReportsWin32.h"
#include "filelist/FileListModuleWin32.h"
#include "filelist/FileListWin32.h"
#include "filelist/ListChangesWin32.h"
#include "filelist/GridPaintWin32.h"
#include "filelist/monitor/MonitorWin32.h"
#include "filelist/monitor/RefreshListWin32.h"
#include "filelist/navigation/NavigationRules.h"
#include "filelist/navigation/NavigationWin32.h"
#include "filelist/rows/ListViewStateWin32.h"
#include "filelist/rows/OwnerDataWin32.h"
#include "filelist/rows/SortListWin32.h"

namespace {

// A click on column `column`: the same column flips the direction (an unsorted list starts
// ascending), another column sorts ascending.
void OnColumnClick(ControlSlot* slot, int column)
{
    ControlRecord* record = RecordOf(slot);
    if (column == record->sortColumn) {
        record->sortDirection = record->sortDirection == 1 ? -1 : 1;
    } else {
        record->sortColumn = column;
        record->sortDirection = 1;
    }
    SortList(slot);
    ShowSortMark(slot);
}

// Ctrl+A (without Shift or Alt) in a MultiSelect list.
bool IsSelectAllKey(std::uint32_t flags, WORD key)
{
    return (flags & MultiSelect) && key == 'A' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_SHIFT) >= 0 &&
        GetKeyState(VK_MENU) >= 0;
}

// True when a row's selection or focus is what changed.
bool MovesSelection(const NMHDR* header)
{
    constexpr UINT Marks = LVIS_SELECTED | LVIS_FOCUSED;
    if (header->code == LVN_ODSTATECHANGED) {
        const auto* range = reinterpret_cast<const NMLVODSTATECHANGE*>(header);
        return ((range->uOldState ^ range->uNewState) & Marks) != 0;
    }
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if (!(change->uChanged & LVIF_STATE))
        return false;
    return change->iItem == -1 || ((change->uOldState ^ change->uNewState) & Marks) != 0;
}

// Selection or focus moved: noted for the change report, then told to the page, whose script
// may end the list (so that comes last).
void OnItemChange(ControlSlot* slot, const NMHDR* header)
{
    ControlRecord* record = RecordOf(slot);
    if (record->quietItemChanges)
        return;
    if (!record->restoringView && MovesSelection(header))
        NoteListChange(slot, SelectionChange);
    ReportSelectionChange(ListWindowOf(slot));
}

// The script's translation has seen every notification first; none is hidden from it, so
// everything but custom drawing and the owner-data search is answered NotHandled.
std::intptr_t OnNotify(ControlSlot* slot, const NMHDR* header)
{
    HWND list = ListWindowOf(slot);
    switch (header->code) {
    case NM_CLICK:
        ReportControlEvent(list, EventLeftClick);
        return NotHandled;
    case NM_DBLCLK:
    case NM_RETURN:
        OpenSelectedItem(slot);
        return NotHandled;
    case NM_RCLICK:
        ReportControlEvent(list, EventRightClick);
        return NotHandled;
    case NM_RDBLCLK:
        ReportControlEvent(list, EventRightDoubleClick);
        return NotHandled;
    case LVN_BEGINDRAG:
        ReportControlEvent(list, EventBeginDrag);
        return NotHandled;
    // The selection notices of an owner-data list view (Wine's comctl32: select-all is one
    // LVN_ITEMCHANGED for item -1, a shift-click range one LVN_ODSTATECHANGED; checked by
    // tests/scripts/filelist_rows.lua).
    case LVN_ITEMCHANGED:      // one row, or every row (item -1)
    case LVN_ODSTATECHANGED:   // a range of rows at once
        OnItemChange(slot, header);
        return NotHandled;
    case LVN_GETDISPINFOA:
    case LVN_GETDISPINFOW:
        AnswerDisplayInfo(slot, header);
        return NotHandled;
    case LVN_ODFINDITEMA:
    case LVN_ODFINDITEMW:
        return FindItem(slot, header);
    case NM_CUSTOMDRAW:
        return CustomDraw(slot, reinterpret_cast<const NMCUSTOMDRAW*>(header));
    case LVN_KEYDOWN:
        if (IsSelectAllKey(RecordOf(slot)->flags, reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey))
            SelectAllRows(list);
        return NotHandled;
    case LVN_COLUMNCLICK:
        OnColumnClick(slot, reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
        return NotHandled;
    default:
        return NotHandled;
    }
}

}   // namespace

std::intptr_t HandleMessage(ControlSlot* slot, WindowRef parent, std::uint32_t message, std::uintptr_t,
                            std::intptr_t lParam)
{
    ControlRecord* record = RecordOf(slot);
    if (!record)
        return NotHandled;
    switch (message) {
    case FolderChangedMessage:
        RefreshAfterChange(slot, reinterpret_cast<HWND>(parent));
        return NotHandled;
    case WM_NOTIFY:
        return lParam ? OnNotify(slot, reinterpret_cast<const NMHDR*>(lParam)) : NotHandled;
    default:
        return NotHandled;
    }
}
