// The container window's procedure while it holds an instance: list notifications and drops
// become script events; the instance is dismantled when the container is destroyed.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

LRESULT CALLBACK ContainerEventProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
// Full path of the list's first selected row; "" when none is selected.
void SelectedItemPath(std::int32_t listControl, char* out, std::size_t outSize);
// Installs ContainerEventProc on window; the procedure it replaced is kept in memory and in the
// "OldContainerProc" property, which stays the fallback and is left for the window's last
// messages.
void HookContainerWindow(HWND window);
