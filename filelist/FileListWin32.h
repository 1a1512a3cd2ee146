// The file list control: creation and module shutdown.
#pragma once
#include <windows.h>
#include <cstdint>
#include "winlib/ControlSlot.h"

// Returns the control number for -1, the list window for a fixed number, 0 on failure.
std::int32_t CreateFileList(std::int32_t number, int x, int y, int width, int height, const char* text,
                            std::uint32_t flags);
void FileListShutdown();   // before the module unloads: stops the monitor threads
