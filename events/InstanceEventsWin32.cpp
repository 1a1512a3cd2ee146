// Attaching an instance to the event layer and the event layer's shutdown. Runs on the thread
// that owns the host's windows.
#include "events/InstanceEventsWin32.h"
#include "core/InstanceLookupWin32.h"
#include "core/InstanceProperties.h"
#include "events/ContainerEventsWin32.h"
#include "events/DroppedFiles.h"
#include "events/HostResizeWin32.h"
#include "winlib/ContainerWin32.h"

namespace {
// A host that already holds an instance keeps HostResizeProc (installed once) and loses the
// earlier container, whose own procedure then dismantles that instance.
void RemoveEarlierInstance(HWND host)
{
    std::int32_t container = NumberProperty(host, HostContainerProperty);
    if (IsLiveControl(container) && ControlKind(container) == ContainerKind) {
        HWND window = ControlWindow(container);
        if (GetParent(window) == host)
            DestroyWindow(window);
    }
}
}

bool AttachInstanceEvents(HWND host, HWND containerWindow, lua_State* eventThread, char* nameCopy, std::int32_t list,
                          std::int32_t container)
{
    if (GetPropA(host, OldHostResizeProcProperty)) {
        RemoveEarlierInstance(host);   // the earlier list loses the focus: its script may run
        if (!IsWindow(host) || !IsLiveControl(list) || !IsLiveControl(container) ||
            ControlWindow(container) != containerWindow)
            return false;
    }
    SetNumberProperty(host, HostExplorerProperty, list);
    SetNumberProperty(host, HostContainerProperty, container);
    HookHostWindow(host);

    HookContainerWindow(containerWindow);
    SetPropA(containerWindow, ObjectNameProperty, nameCopy);
    SetPropA(containerWindow, LuaStateProperty, eventThread);
    SetNumberProperty(containerWindow, ExplorerProperty, list);
    SetNumberProperty(containerWindow, ContainerProperty, container);
    return true;
}

namespace {
// The container window of the first instance whose event thread L's registry anchors, or nullptr.
HWND FirstContainerOfState(lua_State* L)
{
    for (const InstanceRecord* record = FirstInstance(); record; record = record->next) {
        if (!IsLiveControl(record->container))
            continue;
        HWND window = ControlWindow(record->container);
        auto* thread = static_cast<lua_State*>(GetPropA(window, LuaStateProperty));
        if (!thread)
            continue;
        lua_pushlightuserdata(L, thread);   // event threads are anchored under their own address
        lua_rawget(L, LUA_REGISTRYINDEX);
        bool ours = lua_tothread(L, -1) == thread;
        lua_settop(L, -2);
        if (ours)
            return window;
    }
    return nullptr;
}
}

void EndInstancesOfState(lua_State* L)
{
    // The container's procedure dismantles the instance and removes the record.
    for (HWND container = FirstContainerOfState(L); container && DestroyWindow(container);)
        container = FirstContainerOfState(L);
}

void EventsShutdown()
{
    // The host's windows outlive the module: none may keep a procedure of it.
    UnhookHostWindows();
    while (const InstanceRecord* record = FirstInstance()) {
        std::int32_t list = record->listControl;
        std::int32_t container = record->container;
        if (IsLiveControl(container))
            DestroyWindow(ControlWindow(container));   // its procedure removes the record
        RemoveInstance(list);
    }
    ReleaseDroppedFiles();
}
