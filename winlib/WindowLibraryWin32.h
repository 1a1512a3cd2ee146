// The small window library: control registry access, creation context, container and
// creation windows, routing of a parent's messages to the control that sent them.
#pragma once
#include <windows.h>
#include <cstdint>
#include "winlib/ControlSlot.h"

bool WindowLibraryStartup();   // start-up: registries, GUI font, cursor, common controls, COM
// On unload from the UI thread (not at process exit): closes the library's top-level windows,
// destroys the controls whose windows this thread still owns, frees the registries.
void WindowLibraryShutdown();

ControlSlot* AcquireControlSlot(std::int32_t number);   // -1: a new dynamic slot; nullptr on failure
ControlSlot* LookUpControlSlot(std::int32_t number);    // nullptr when the number is not registered
void ReleaseControlSlot(ControlSlot* slot);             // a slot that was acquired but never attached
void ForEachControl(void (*visit)(ControlSlot* slot, void* context), void* context);   // registry order

std::int32_t AttachControl(std::int32_t number, ControlSlot* slot, HWND window, const ControlOperations* operations);

HWND CurrentCreationParent();
void BecomeCreationParent(HWND container);   // the current parent is pushed
void CloseContainerAsParent();
std::intptr_t OpenCreationWindow(std::int32_t number, int x, int y, int width, int height, const char* title,
                                 std::uint32_t flags);
void CloseCreationWindow(std::int32_t number);
bool HasWindowNumberProperty(HWND window);   // the library's own top-level windows carry it

// Declares a private message whose lParam names the control that sent it (as WM_COMMAND's
// does): the library's windows route it to that control's HandleMessage. False when full.
bool RouteBySender(std::uint32_t message);
LRESULT RouteControlMessage(HWND sender, HWND parent, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK LibraryWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
