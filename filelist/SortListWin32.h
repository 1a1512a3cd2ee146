// Sorting the rows of a file list by its sort column and direction.
#pragma once
#include "filelist/ControlRecord.h"

// Re-orders the rows in place by record->sortColumn and record->sortDirection (0: nothing).
// Reads each row's key once, lets the list view sort, then gives every row its ItemKind back.
// Turns the list's redraw off while it runs and on again before it returns. On a failure
// (memory) the rows keep their order and their data values.
void SortList(ControlRecord* record);
