// The event path of the first selected row, read from the row the record keeps. UI thread only.
#include "filelist/rows/RowPathWin32.h"
#include "filelist/FileListModuleWin32.h"
#include "filelist/rows/ListViewStateWin32.h"
#include "filelist/rows/RowPath.h"

void SelectedRowPath(std::int32_t number, char* out, std::size_t outSize)
{
    if (outSize == 0)
        return;
    out[0] = '\0';
    ControlSlot* slot = FileListSlot(number);
    if (!slot)
        return;
    const ControlRecord* record = RecordOf(slot);
    const ListingRow* row = record->rows->AtPosition(NextListRow(ListWindowOf(slot), -1, LVNI_SELECTED));
    if (!row)
        return;
    ComposeRowPath(record->folder, row->kind, record->rows->Name(*row), listModule.myDocumentsPath, out, outSize);
}
