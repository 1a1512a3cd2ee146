// The file list control: creation and module shutdown.
#pragma once
#include <windows.h>
#include <cstdint>
#include "winlib/ControlSlot.h"

// Returns the control number for -1, the list window for a fixed number, 0 on failure.
std::int32_t CreateFileList(std::int32_t number, int x, int y, int width, int height, const char* text,
                            std::uint32_t flags);
// Before the module unloads: ends the monitor threads and closes the device window. mayWait:
// inside a call of the host, on the thread that created the lists (a late monitor thread is then
// abandoned with a reference to the module). Without it, for process detach, each monitor thread
// is waited for only until it signals from its last kernel call, and no window of another thread
// is destroyed.
void FileListShutdown(bool mayWait);
