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

// Takes HostResizeProc out of the window's chain, wherever it is now, and removes the
// instance's host properties.
void RestoreHost(HWND window)
{
    RemoveSubclass(window, HostResizeProc);
    RemovePropA(window, OldHostResizeProcProperty);
    RemovePropA(window, HostContainerProperty);
    RemovePropA(window, HostExplorerProperty);
    ForgetProcedure(hookedHosts, reinterpret_cast<std::uintptr_t>(window));
}
}

bool HookHostWindow(HWND host)
{
    if (GetPropA(host, OldHostResizeProcProperty))
        return true;
    // The property keeps the host's own procedure, as the window had it before ours came.
    auto own = static_cast<std::uintptr_t>(GetWindowLongPtrA(host, GWLP_WNDPROC));
    if (!AddSubclass(host, HostResizeProc))
        return false;
    SetPropA(host, OldHostResizeProcProperty, reinterpret_cast<HANDLE>(own));
    RememberProcedure(hookedHosts, reinterpret_cast<std::uintptr_t>(host), own);
    return false;
}

void ReleaseHostWindow(HWND host, int container)
{
    if (NumberProperty(host, HostContainerProperty) == container)
        RestoreHost(host);
}

void UnhookHostWindows()
{
    while (hookedHosts.used) {
        auto window = reinterpret_cast<HWND>(hookedHosts.entries[hookedHosts.used - 1].window);
        ForgetProcedure(hookedHosts, reinterpret_cast<std::uintptr_t>(window));
        if (IsWindow(window))
            RestoreHost(window);
    }
}

LRESULT CALLBACK HostResizeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) noexcept
{
    if (message == WM_SIZE)
        FollowClientSize(window);
    else if (message == WM_DESTROY)
        RestoreHost(window);   // the chain must lose us before the window is gone
    return CallNextSubclass(window, message, wParam, lParam);
}
