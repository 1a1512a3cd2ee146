// Host window resize forwarding. Runs on the thread that owns the host window.
#include "events/HostResizeWin32.h"
#include "actions/InstanceLookupWin32.h"
#include "events/InstanceProperties.h"
#include "events/ProcedureTable.h"
#include <cstdint>

namespace {
ProcedureTable hookedHosts = {};   // host windows that have HostResizeProc now

std::int32_t NumberProperty(HWND window, const char* name)
{
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(GetPropA(window, name)));
}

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

// Puts previous back as the window's procedure and removes the instance's host properties.
void RestoreHost(HWND window, WNDPROC previous)
{
    SetWindowLongA(window, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<LONG_PTR>(previous)));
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
    LONG previous = SetWindowLongA(host, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<LONG_PTR>(HostResizeProc)));
    SetPropA(host, OldHostResizeProcProperty, reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(previous)));
    RememberProcedure(hookedHosts, reinterpret_cast<std::uintptr_t>(host), static_cast<std::uintptr_t>(previous));
    return false;
}

void ReleaseHostWindow(HWND host, int container)
{
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(host, OldHostResizeProcProperty));
    auto current = reinterpret_cast<WNDPROC>(static_cast<LONG_PTR>(GetWindowLongA(host, GWL_WNDPROC)));
    if (previous && current == HostResizeProc && NumberProperty(host, HostContainerProperty) == container)
        RestoreHost(host, previous);   // with another procedure on top, ours stays in the chain
}

void UnhookHostWindows()
{
    while (hookedHosts.used) {
        const ProcedureEntry entry = hookedHosts.entries[hookedHosts.used - 1];
        auto window = reinterpret_cast<HWND>(entry.window);
        auto current = reinterpret_cast<WNDPROC>(static_cast<LONG_PTR>(GetWindowLongA(window, GWL_WNDPROC)));
        if (IsWindow(window) && current == HostResizeProc)
            RestoreHost(window, reinterpret_cast<WNDPROC>(entry.procedure));
        else
            ForgetProcedure(hookedHosts, entry.window);   // gone, or someone else's procedure is on top
    }
}

LRESULT CALLBACK HostResizeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, OldHostResizeProcProperty));
    if (message == WM_SIZE)
        FollowClientSize(window);
    else if (message == WM_DESTROY && previous)
        RestoreHost(window, previous);
    if (!previous || previous == HostResizeProc)   // never hand a message to ourselves
        return DefWindowProcA(window, message, wParam, lParam);
    return CallWindowProcA(previous, window, message, wParam, lParam);
}
