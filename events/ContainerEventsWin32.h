// The container window's procedure while it holds an instance: list notifications and drops
// become script events; the instance is dismantled when the container is destroyed.
#pragma once
#include <windows.h>

LRESULT CALLBACK ContainerEventProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
// Installs ContainerEventProc on window; the procedure it replaced is kept in memory and in the
// "OldContainerProc" property, which stays the fallback and is left for the window's last
// messages.
void HookContainerWindow(HWND window);
