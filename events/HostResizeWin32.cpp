// Host window resize forwarding. Runs on the thread that owns the host window.
#include "events/HostResizeWin32.h"
#include "core/InstanceLookupWin32.h"
#include "core/InstanceProperties.h"
#include "events/ProcedureTable.h"
#include "winlib/SubclassWin32.h"
#include <cstdint>

namespace {
ProcedureTable hookedHosts = {};   // host windows that have HostResizeProc now

void FollowClientSize(HWND window)
{
    RECT client;
    if (!GetClientRect(window, &client))
        return;
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    std::int32_t container = NumberProperty(window, HostContainerProperty);
    std::int32_t list = NumberProperty(window, HostExplorerProperty);
    if (!IsLiveControl(container) || !IsLiveControl(list))
        return;
    ResizeControl(container, 0, 0, width, height);
    ResizeControl(list, 0, 0, width, height);
}

// Puts previous back as the window's procedure (while HostResizeProc is on top) and removes
// the instance's host properties.
void RestoreHost(HWND window, WNDPROC previous)
{
    if (!RemoveProcedure(window, HostResizeProc, previous, OldHostResizeProcProperty))
        return;   // with another procedure on top, ours stays in the chain
    RemovePropA(window, HostContainerProperty);
    RemovePropA(window, HostExplorerProperty);
    ForgetProcedure(hookedHosts, reinterpret_cast<std::uintptr_t>(window));
}
}

bool HookHostWindow(HWND host)
{
    if (GetPropA(host, OldHostResizeProcProperty))
        return true;
    WNDPROC previous = InstallProcedure(host, HostResizeProc, OldHostResizeProcProperty);
    RememberProcedure(hookedHosts, reinterpret_cast<std::uintptr_t>(host), reinterpret_cast<std::uintptr_t>(previous));
    return false;
}

void ReleaseHostWindow(HWND host, int container)
{
    WNDPROC previous = KeptProcedure(host, OldHostResizeProcProperty);
    if (NumberProperty(host, HostContainerProperty) == container)
        RestoreHost(host, previous);
}

void UnhookHostWindows()
{
    while (hookedHosts.used) {
        const ProcedureEntry entry = hookedHosts.entries[hookedHosts.used - 1];
        auto window = reinterpret_cast<HWND>(entry.window);
        ForgetProcedure(hookedHosts, entry.window);   // gone, or someone else's procedure is on top: left
        if (IsWindow(window))
            RestoreHost(window, reinterpret_cast<WNDPROC>(entry.procedure));
    }
}

LRESULT CALLBACK HostResizeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    WNDPROC previous = KeptProcedure(window, OldHostResizeProcProperty);
    if (message == WM_SIZE)
        FollowClientSize(window);
    else if (message == WM_DESTROY && previous)
        RestoreHost(window, previous);
    return CallPreviousProcedure(previous, HostResizeProc, window, message, wParam, lParam);
}
