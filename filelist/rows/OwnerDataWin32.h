// The owner-data list view's questions about the rows the record keeps: a cell's text, icon
// and data value while it paints or is read, and the row that type-ahead or a search finds.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <cstdint>
#include "winlib/ControlSlot.h"

// LVN_GETDISPINFOA / LVN_GETDISPINFOW. The data value asked for is the row's ItemKind.
void AnswerDisplayInfo(ControlSlot* slot, const NMHDR* header);
// Measures the labels once after a fill and keeps the widest row in the record.
void MeasureWidestLabel(ControlSlot* slot);
// LVN_ODFINDITEMA / LVN_ODFINDITEMW: the position found, or -1. Type-ahead arrives here
// (LVFI_PARTIAL | LVFI_WRAP from the focused row under Wine's comctl32; checked by the type-ahead
// case of tests/scripts/filelist_rows.lua).
std::intptr_t FindItem(ControlSlot* slot, const NMHDR* header);
