// Sorting the rows of a file list by its sort column and direction.
#pragma once
#include "filelist/ControlRecord.h"

// Re-orders the rows in place by record->sortColumn and record->sortDirection (0: nothing),
// in the order of SortKeyOrder with the column's comparator (filelist/SortKeys.h), so a fill
// may insert rows in that order itself. Rows already in order are not touched; otherwise the
// list's redraw is off while the rows move and on again before it returns, and the rows'
// item-change notifications report no selection change. On a failure (memory) the rows keep
// their order and their data values.
void SortList(ControlRecord* record);
