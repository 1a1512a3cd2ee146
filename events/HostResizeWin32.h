// The host list box's procedure while it holds an instance: keeps container and list at the
// host's client size and puts the host's own procedure back when the host is destroyed.
#pragma once
#include <windows.h>

LRESULT CALLBACK HostResizeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
// Installs HostResizeProc on host unless it is already there (a second instance in the same
// list box keeps the first installation). Returns true when it was already installed.
bool HookHostWindow(HWND host);
// The container numbered container is being dismantled: if it is host's instance, host gets
// its own procedure back (it has nothing left to follow).
void ReleaseHostWindow(HWND host, int container);
// Before the module unloads: every host window still hooked gets its own procedure back.
void UnhookHostWindows();
