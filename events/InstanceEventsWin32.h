// Wiring a new instance's windows into the event layer (Create, after NewEventThread), and
// taking every instance down before the module unloads (the module's shutdown).
#pragma once
#include <windows.h>
#include <cstdint>
#include "core/LuaApi.h"

// Hooks host (HostResizeProc; an earlier instance in the same host is dismantled) and the
// container window (ContainerEventProc and the instance's properties). nameCopy, a module-heap
// copy of the object name, and eventThread (NewEventThread) are the instance's from now on;
// "lua_state" names the thread. False, with nothing taken over, when the earlier instance's
// end ran script code that took the host or the new windows away.
bool AttachInstanceEvents(HWND host, HWND containerWindow, lua_State* eventThread, char* nameCopy, std::int32_t list,
                          std::int32_t container);
// Before the module unloads: host windows get their own procedures back, every instance's
// container is destroyed (which dismantles it) and the dropped-file list goes.
void EventsShutdown();
// A Lua state the instances' events run in is closing while the module stays in use: every
// instance whose event thread belongs to that state (L's registry anchors it) is dismantled.
void EndInstancesOfState(lua_State* L);
