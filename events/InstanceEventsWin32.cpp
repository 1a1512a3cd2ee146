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
