// Subclassing a window: a procedure of ours on top, the one it replaced kept for the messages
// we hand on. Every window the plugin takes over goes through these.
#pragma once
#include <windows.h>

// Puts procedure on top of window's chain and returns the procedure it replaced (nullptr on
// failure). With a property name the replaced procedure is also kept in that window property.
WNDPROC InstallProcedure(HWND window, WNDPROC procedure, const char* property = nullptr);
// The procedure kept in the window property by InstallProcedure; nullptr when there is none.
WNDPROC KeptProcedure(HWND window, const char* property);
// Gives window previous back if procedure is still on top and then removes the property; with
// another subclass on top nothing changes, so ours stays in its chain and still finds previous.
// True when previous was put back.
bool RemoveProcedure(HWND window, WNDPROC procedure, WNDPROC previous, const char* property = nullptr);
// Hands a message on to previous; to the default procedure when there is none, or when it is
// self (a message must never come back to the procedure that hands it on).
LRESULT CallPreviousProcedure(WNDPROC previous, WNDPROC self, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
