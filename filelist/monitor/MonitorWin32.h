// The folder-change monitor: threads that wait on the change notifications of every shown
// folder and post FolderChangedMessage (lParam the list) to a list's parent when it changes,
// at most once per refill and, after a refresh, not before the pause the list asked for. Each
// thread serves up to 63 lists; more threads are started as more lists are watched.
#pragma once
#include <windows.h>
#include <cstdint>

// Posted to a watched list's parent; lParam is the list window.
constexpr std::uint32_t FolderChangedMessage = 0x3340;

// Once per module (later calls return at once), on the user-interface thread.
void StartMonitor();
// Watches the folder for the list, replacing its earlier watch, until its first change: the
// refill then watches anew. A folder that cannot be watched leaves the earlier watch in force.
void WatchFolder(HWND list, const char* folder);
void UnwatchFolder(HWND list);
// After a refresh of the list: no change message for it during the milliseconds; pending, a
// change message of its was taken off the queue, so one is posted when the pause ends.
void PauseChanges(HWND list, std::uint32_t milliseconds, bool pending);
// Ends the monitor threads and releases the monitor. Safe at process detach, under the loader
// lock: no thread runs the module's code after it returns and nothing waits for a thread's exit.
// StartMonitor may run again afterwards.
void StopMonitor();

DWORD WINAPI MonitorThreadMain(LPVOID group) noexcept;
