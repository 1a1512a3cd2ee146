// The file list's reaction to its notifications and to the monitor's refresh message, and the
// procedure that creation installs on the outermost window.
#pragma once
#include <windows.h>
#include <cstdint>
#include "winlib/ControlSlot.h"

std::intptr_t HandleMessage(ControlSlot* slot, WindowRef parent, std::uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam);
LRESULT CALLBACK TopLevelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
