// Delivering events to the script's callback, and the message boxes that report problems.
#pragma once
#include <windows.h>
#include "plugin/LuaApi.h"

// Calls the callback named callbackName in protected mode with the three texts; a name that
// resolves to no function drops the event, an error shows ShowCallbackError. The texts are
// copied into the Lua state before any Lua code runs; the stack ends as it began.
void InvokeCallback(lua_State* L, const char* callbackName, const char* objectName, const char* eventName,
                    const char* argument);
void ShowCallbackError(const char* callbackName, const char* errorText);
// MessageBoxA with the thread's other visible windows disabled while it is open.
int ModalMessageBox(const char* caption, const char* text, UINT type);
