// The file list control: creation and module shutdown.
#pragma once
#include <windows.h>
#include <cstdint>
#include "winlib/ControlSlot.h"

// Returns the control number for -1, the list window for a fixed number, 0 on failure.
std::int32_t CreateFileList(std::int32_t number, int x, int y, int width, int height, const char* text,
                            std::uint32_t flags);
// Before the module unloads: ends the monitor threads and closes the device window. mayWait:
// outside the loader lock, on the thread that created the lists (each monitor thread then gets
// a short time to leave). Without it, for process detach, nothing waits and no window of
// another thread is destroyed.
void FileListShutdown(bool mayWait);
