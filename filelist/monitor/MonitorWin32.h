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
// The folder is opened by a monitor thread; the caller waits for no file-system call.
void WatchFolder(HWND list, const char* folder);
void UnwatchFolder(HWND list);
// Closes the list's watch at once and keeps its volume's guard (a removal being asked for);
// WatchFolder watches it again.
void StopWatching(HWND list);
// Whether idle watches are renewed on this platform (it gives no signal for a deleted folder).
bool MonitorRenewsWatches();
// After a refresh of the list: no change message for it during the milliseconds; pending, a
// change message of its was taken off the queue, so one is posted when the pause ends.
void PauseChanges(HWND list, std::uint32_t milliseconds, bool pending);
// Ends the monitor threads and releases the monitor; StartMonitor may run again afterwards.
// Each thread gets a short time to signal that it has left (it holds no reference to the module
// then, and runs no more of its code). mayWait: inside a call of the host, a late thread is
// abandoned with a reference and leaves by itself when its call returns. Without it, for process
// detach under the loader lock, no reference can be given and a late thread is left as it is.
void StopMonitor(bool mayWait);

DWORD WINAPI MonitorThreadMain(LPVOID group) noexcept;
