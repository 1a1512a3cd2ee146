// Icons of their own for programs, icons, shortcuts and icon libraries. A fill gives such rows
// their type's icon; when the list view first asks for a row's image the file's own icon is
// answered from a module-wide cache, or asked for and looked up in idle time (a timer, whose
// messages come after input and paint), a few at a time, with the rows in view repainted
// after. UI thread only.
#pragma once
#include <windows.h>
#include <cstddef>
#include "winlib/ControlSlot.h"

// The icon of the row at display position `position` (valid), for LVN_GETDISPINFO's LVIF_IMAGE.
int RowIcon(ControlSlot* slot, std::size_t position);
// At each fill, when the rows are replaced: the requests named the earlier rows.
void ForgetIconRequests(ControlSlot* slot);
// When the control is released: its idle lookups end.
void ReleaseFileIcons(ControlSlot* slot);
