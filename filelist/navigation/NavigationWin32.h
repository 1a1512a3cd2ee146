// The file list's reactions of its own: opening the selected row, the control's event reports,
// custom grid lines and volume changes. UI thread only.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <cstdint>
#include "winlib/ControlSlot.h"

// Double-click or Return: opens the first selected row, then reports code 2 or 768.
void OpenSelectedItem(ControlSlot* slot);

// From the window itself up: the first window with the window library's window-number
// property, or else the outermost ancestor.
HWND EventWindowOf(HWND window);
void ReportControlEvent(HWND list, std::int32_t code);   // posted ControlEventMessage
void ReportSelectionChange(HWND list);                   // sent WM_COMMAND

// NM_CUSTOMDRAW: 0 or CDRF_NOTIFYPOSTPAINT for the pre-paint stage, 0 after painting the grid
// at post-paint, NotHandled for other stages.
std::intptr_t CustomDraw(ControlSlot* slot, const NMCUSTOMDRAW* draw);
void PaintLineGrid(HWND list, HDC dc, COLORREF colour);

// WM_DEVICECHANGE as the outermost window of a creation receives it.
void VolumeChanged(WPARAM event, LPARAM header);
