// The host list box's procedure while it holds an instance: keeps container and list at the
// host's client size and puts the host's own procedure back when the host is destroyed.
#pragma once
#include <windows.h>

LRESULT CALLBACK HostResizeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
