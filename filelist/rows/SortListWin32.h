// Sorting the rows of a shown file list by its sort column and direction.
#pragma once
#include "winlib/ControlSlot.h"

// Sorts the display order in memory by the record's sort column and direction (0: nothing),
// as a fill sorts its rows (OrderListingRows). The selection, the focused row and the top row
// stay on the rows they were on; moving them reports no selection change. On a failure
// (memory) the rows keep their order.
void SortList(ControlSlot* slot);
// The header item of the sort column shows the direction (up ascending, down descending); every
// other item shows none. The captions stay.
void ShowSortMark(ControlSlot* slot);
