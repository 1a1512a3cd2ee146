// Capture of message boxes: every box of the thread is printed to stderr, recorded and closed, so
// none blocks a test.
#pragma once
#include "hostsim/LuaHelpers.h"

bool InstallMessageBoxHook();
void RemoveMessageBoxHook();
// Records a box shown through the host's own Dialog.Message service.
void RecordHostDialog(const char* caption, const char* text);
// How many of the plugin's callback error boxes ("There was an error in '...", "callback not
// found") appeared since the start.
int CallbackErrorBoxCount();
void RegisterMessageBoxFunctions(lua_State* L);   // into the table on top of the stack
