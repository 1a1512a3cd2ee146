// The file list's HandleMessage: the monitor's refresh and the list view's notifications, which
// reach it after the container's own procedures have seen them; and TopLevelProc on the
// outermost window of a creation. UI thread only.
#include "filelist/HandleMessageWin32.h"
#include <commctrl.h>
#include <cstring>
#include "filelist/FileListStateWin32.h"
#include "filelist/FileListWin32.h"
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

std::intptr_t OnNotify(ControlSlot* slot, const NMHDR* header)
{
    switch (header->code) {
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

std::intptr_t HandleMessage(ControlSlot* slot, WindowRef, std::uint32_t message, std::uintptr_t,
                            std::intptr_t lParam)
{
    ControlRecord* record = RecordOf(slot);
    if (!record)
        return NotHandled;
    switch (message) {
    case FolderChangedMessage: {
        char folder[PathBufferSize];
        std::memcpy(folder, record->folder, sizeof folder);
        folder[PathBufferSize - 1] = 0;
        FillList(slot, folder);
        return NotHandled;
    }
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
    if (!previous)
        return DefWindowProcA(window, message, wParam, lParam);
    return CallWindowProcA(previous, window, message, wParam, lParam);
}
