// The procedure that creation installs on the outermost window of its parent. UI thread only.
#pragma once
#include <windows.h>

LRESULT CALLBACK TopLevelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
