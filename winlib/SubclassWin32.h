// Subclassing a window. Every window the plugin takes over goes through these, in one of two ways:
// - A window the module creates and destroys itself (its controls, its containers): a procedure
//   of ours on top, the one it replaced kept for the messages we hand on.
// - A window of the host's: the common controls' subclass chain (AddSubclass), from which ours
//   is taken out at any position, even under procedures installed after it, so that no
//   procedure of the module is left in the window's chain once the module is gone. Only the
//   thread that owns the window may add or remove these.
#pragma once
#include <windows.h>
#include <commctrl.h>

// Adds procedure to window's subclass chain (again: keeps the one entry). False on failure.
bool AddSubclass(HWND window, SUBCLASSPROC procedure);
// Takes procedure out of window's chain wherever it is; true when it was there.
bool RemoveSubclass(HWND window, SUBCLASSPROC procedure);
// Hands a message on from a subclass procedure to the rest of the chain.
LRESULT CallNextSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Puts procedure on top of window's chain and returns the procedure it replaced (nullptr on
// failure). With a property name the replaced procedure is also kept in that window property.
WNDPROC InstallProcedure(HWND window, WNDPROC procedure, const char* property = nullptr);
// The procedure kept in the window property by InstallProcedure; nullptr when there is none.
WNDPROC KeptProcedure(HWND window, const char* property);
// Hands a message on to previous; to the default procedure when there is none, or when it is
// self (a message must never come back to the procedure that hands it on).
LRESULT CallPreviousProcedure(WNDPROC previous, WNDPROC self, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
