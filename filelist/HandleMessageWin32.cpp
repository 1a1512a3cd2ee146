// The file list's HandleMessage: the monitor's refresh and the list view's notifications, which
// reach it after the container's own procedures have seen them; and TopLevelProc on the
// outermost window of a creation. UI thread only.
#include "filelist/HandleMessageWin32.h"
#include <commctrl.h>
#include <cstring>
#include "filelist/FileListStateWin32.h"
#include "filelist/FileListWin32.h"
#include "filelist/MonitorWin32.h"
#include "filelist/NavigationRules.h"
#include "filelist/NavigationWin32.h"
#include "filelist/SortListWin32.h"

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
    PaintingSuspended painting(ListWindowOf(slot));
    SortList(record);
}

// The script's translation has seen every notification first; none is hidden from it, so
// everything but custom drawing is answered NotHandled.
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
    case LVN_ITEMCHANGED:
        if (!RecordOf(slot)->quietItemChanges)
            ReportSelectionChange(list);
        return NotHandled;
    case NM_CUSTOMDRAW:
        return CustomDraw(slot, reinterpret_cast<const NMCUSTOMDRAW*>(header));
    case LVN_COLUMNCLICK:
        OnColumnClick(slot, reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
        return NotHandled;
    case LVN_DELETEALLITEMS:
        return TRUE;   // no LVN_DELETEITEM per row: rows own nothing
    default:
        return NotHandled;
    }
}

}  // namespace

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

LRESULT CALLBACK TopLevelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Each subclassed window keeps its own previous procedure, so a window that is still
    // going away never reaches the procedure of the next one.
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, TopLevelPreviousProcProperty));
    if (message == WM_DESTROY && window == topLevelWindow)
        topLevelWindow = nullptr;   // the next creation subclasses anew
    if (message == WM_NCDESTROY)
        RemovePropA(window, TopLevelPreviousProcProperty);
    if (message == WM_DEVICECHANGE && window == topLevelWindow)
        VolumeChanged(wParam, lParam);
    if (!previous)
        return DefWindowProcA(window, message, wParam, lParam);
    return CallWindowProcA(previous, window, message, wParam, lParam);
}
