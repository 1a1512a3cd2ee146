// SortList: the shown rows' display order is sorted in memory with the fill's own sort, and
// the list view's item states (kept by position) are moved to the rows' new positions; the rows
// in view are repainted once, without turning painting off (which costs a repaint of its own).
// UI thread, from a column click; holds no lock.
#include "filelist/rows/SortListWin32.h"
#include <windows.h>
#include <commctrl.h>
#include <cstdint>
#include <cstdlib>
#include "filelist/FileListModuleWin32.h"
#include "filelist/rows/ListViewStateWin32.h"
#include "filelist/rows/WideTextWin32.h"
#include "winlib/HandlesWin32.h"

namespace {
// The display position of a row (its data does not move when the order is sorted); -1 for none.
int PositionOf(const ListingRows& rows, const ListingRow* row)
{
    for (std::size_t i = 0; row && i < rows.Count(); ++i)
        if (&rows.RowInOrder(i) == row)
            return static_cast<int>(i);
    return -1;
}
}   // namespace

void SortList(ControlSlot* slot)
{
    ControlRecord* record = RecordOf(slot);
    HWND list = ListWindowOf(slot);
    ListingRows& rows = *record->rows;
    const std::size_t count = rows.Count();
    if (record->sortDirection == 0 || count < 2)
        return;

    const ListingRow* focused = rows.AtPosition(NextListRow(list, -1, LVNI_FOCUSED));
    const int topBefore = TopRow(list);
    const ListingRow* top = topBefore > 0 ? rows.AtPosition(topBefore) : nullptr;
    const int selected = SelectedRowCount(list);
    // A selection of every row, or of none, stays as it is; any other is marked by row.
    const bool moveSelection = selected > 0 && static_cast<std::size_t>(selected) < count;
    std::uint8_t* marks = nullptr;
    if (moveSelection) {
        marks = static_cast<std::uint8_t*>(std::calloc(rows.PoolCount(), 1));
        if (!marks)
            return;
        for (int i = NextListRow(list, -1, LVNI_SELECTED); i >= 0; i = NextListRow(list, i, LVNI_SELECTED))
            marks[rows.RowIndexAt(static_cast<std::size_t>(i))] = 1;
    }
    if (!OrderListingRows(rows, *record, listModule.extensionCache.typeNamePool, WidenAnsi)) {
        std::free(marks);
        return;
    }

    // Quiet: these state changes are told neither to the page nor to a change report, so no
    // script code runs while the rows and marks are held. The states move first and change only
    // the rows whose state changes; the rows in view are then marked for one repaint, which a
    // scroll paints at once (it scrolls the marked area too).
    record->quietItemChanges = true;
    if (moveSelection) {
        if (selected > RowsPerPage(list)) {   // many rows: with painting off, repainted once after
            PaintingSuspended painting(list);
            ClearSelection(list);
            for (std::size_t i = 0; i < count; ++i)
                if (marks[rows.RowIndexAt(i)])
                    SelectRow(list, static_cast<int>(i));
        } else {
            for (int i = NextListRow(list, -1, LVNI_SELECTED); i >= 0; i = NextListRow(list, i, LVNI_SELECTED))
                if (!marks[rows.RowIndexAt(static_cast<std::size_t>(i))])
                    DeselectRow(list, i);
            for (std::size_t i = 0; i < count; ++i)
                if (marks[rows.RowIndexAt(i)] && !IsRowSelected(list, static_cast<int>(i)))
                    SelectRow(list, static_cast<int>(i));
        }
    }
    int focus = PositionOf(rows, focused);
    if (focus >= 0)
        FocusRow(list, focus);
    record->quietItemChanges = false;
    std::free(marks);
    RedrawRowsInView(list);
    int newTop = PositionOf(rows, top);
    if (newTop > 0)
        ScrollRowToTop(list, newTop);
}

void ShowSortMark(ControlSlot* slot)
{
    ControlRecord* record = RecordOf(slot);
    HWND header = ListHeader(ListWindowOf(slot));
    if (!record || !header)
        return;
    int items = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    for (int column = 0; column < items; ++column) {
        HDITEMA item = {};
        item.mask = HDI_FORMAT;
        if (!SendMessageA(header, HDM_GETITEMA, column, reinterpret_cast<LPARAM>(&item)))
            continue;
        int mark = column != record->sortColumn ? 0
            : record->sortDirection > 0         ? HDF_SORTUP
            : record->sortDirection < 0         ? HDF_SORTDOWN
                                                : 0;
        int format = (item.fmt & ~(HDF_SORTUP | HDF_SORTDOWN)) | mark;
        if (format == item.fmt)
            continue;
        item.fmt = format;
        SendMessageA(header, HDM_SETITEMA, column, reinterpret_cast<LPARAM>(&item));
    }
}
