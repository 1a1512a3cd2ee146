// The drive requester: a small modeless dialog shown when an opened drive holds no medium.
// It disables its list while open; Cancel, its close box, a volume arriving for the drive or
// the list's destruction (WM_CLOSE) close it, free its icon and enable the list again.
#pragma once
#include <windows.h>
#include <cstdint>
#include "winlib/ControlSlot.h"

// The shell library's dialog template 1024 when it has one, a template of our own otherwise.
// The dialog's elements: text 12291 (with one "%c" or "%s" for the drive), icon 12297, Cancel.
void OpenDriveRequester(ControlSlot* slot, std::int32_t drive);
INT_PTR CALLBACK DriveRequesterProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
