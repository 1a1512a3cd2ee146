// Delivering events to the script's callback, and the message boxes that report problems.
#pragma once
#include <windows.h>
#include "core/LuaApi.h"

// Calls the callback named callbackName in protected mode with the three texts; a name that
// resolves to no function drops the event, an error shows ShowCallbackError. The texts are
// pushed as Lua copies before the callback is called, so it may free the originals; the stack
// ends as it began.
void InvokeCallback(lua_State* L, const char* callbackName, const char* objectName, const char* eventName,
                    const char* argument);
void ShowCallbackError(const char* callbackName, const char* errorText);
// MessageBoxA with the thread's other visible windows disabled while it is open.
int ModalMessageBox(const char* caption, const char* text, UINT type);
// True while a ModalMessageBox is open: the focus it takes and gives back is not the user's.
bool ModalMessageBoxOpen();
// Stores a copy of callbackName as the instance's callback; without memory, or without a live
// instance of that name, the earlier callback stays in force.
void StoreCallbackName(const char* objectName, const char* callbackName);
