// Messages that reach the page window from inside (selection-change WM_COMMAND, control events).
#pragma once
#include "hostsim/LuaHelpers.h"

constexpr UINT ControlEventMessage = 13103;   // posted by the window library's controls

void RecordPageMessage(UINT message, WPARAM wParam, LPARAM lParam);
void RegisterPageMessageFunctions(lua_State* L);   // into the table on top of the stack
