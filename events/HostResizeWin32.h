// The host list box's subclass procedure while it holds an instance: keeps container and list at
// the host's client size and leaves the list box's chain when the list box is destroyed.
#pragma once
#include <windows.h>

LRESULT CALLBACK HostResizeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                DWORD_PTR data) noexcept;
// Installs HostResizeProc on host unless it is already there (a second instance in the same
// list box keeps the first installation). Returns true when it was already installed.
bool HookHostWindow(HWND host);
// The container numbered container is being dismantled: if it is host's instance, HostResizeProc
// leaves host's chain (it has nothing left to follow).
void ReleaseHostWindow(HWND host, int container);
// Before the module unloads: HostResizeProc leaves every host window still hooked, whatever
// was installed on top of it.
void UnhookHostWindows();
