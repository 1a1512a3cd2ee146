// Delivering events to the script's callback, and the message boxes that report problems.
#pragma once
#include <windows.h>
#include "core/LuaApi.h"
#include "events/CallbackError.h"

// Calls the callback named callbackName with the three texts on the instance's event thread L,
// every Lua call in protected mode (RunOnEventThread); a name that resolves to no function, or
// an error outside the callback, drops the event, an error of the callback shows
// ShowCallbackError. The texts must stay valid until the call returns (the callback may run
// anything, SetCallback included); the stack ends as it began.
void InvokeCallback(lua_State* L, const char* callbackName, const char* objectName, const char* eventName,
                    const char* argument);
void ShowCallbackError(const char* callbackName, const char* errorText, RaisedValue raised = RaisedValue::Text);
// MessageBoxA with the thread's other visible windows disabled while it is open.
int ModalMessageBox(const char* caption, const char* text, UINT type);
// True while a ModalMessageBox is open: the focus it takes and gives back is not the user's.
bool ModalMessageBoxOpen();
// Stores a copy of callbackName as the instance's callback; without memory, or without a live
// instance of that name, the earlier callback stays in force.
void StoreCallbackName(const char* objectName, const char* callbackName);
