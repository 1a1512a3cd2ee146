// The file list's reports to the host: control events and selection changes, sent to the event
// window. UI thread only.
#pragma once
#include <windows.h>
#include <cstdint>

// From the window itself up: the first window with the window library's window-number
// property, or else the outermost ancestor.
HWND EventWindowOf(HWND window);
void ReportControlEvent(HWND list, std::int32_t code);   // posted ControlEventMessage
void ReportSelectionChange(HWND list);                   // sent WM_COMMAND
