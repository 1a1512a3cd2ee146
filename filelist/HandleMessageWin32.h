// The file list's reaction to its notifications and to the monitor's refresh message.
#pragma once
#include <windows.h>
#include <cstdint>
#include "winlib/ControlSlot.h"

std::intptr_t HandleMessage(ControlSlot* slot, WindowRef parent, std::uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam);
