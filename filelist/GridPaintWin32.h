// The file list's custom drawing: its grid lines. UI thread only.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <cstdint>
#include "winlib/ControlSlot.h"

// NM_CUSTOMDRAW: 0 or CDRF_NOTIFYPOSTPAINT for the pre-paint stage, 0 after painting the grid
// at post-paint, NotHandled for other stages.
std::intptr_t CustomDraw(ControlSlot* slot, const NMCUSTOMDRAW* draw);
void PaintLineGrid(HWND list, HDC dc, COLORREF colour);
