// The refresh after a change on disk.
#pragma once
#include <windows.h>
#include "winlib/ControlSlot.h"

// FolderChangedMessage: takes the same list's further queued change messages off the parent's
// queue, then lists the folder again, keeping the selected rows, the focused row and the top
// row by name.
void RefreshAfterChange(ControlSlot* slot, HWND parent);
