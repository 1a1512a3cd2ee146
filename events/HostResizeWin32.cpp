// Host window resize forwarding. Runs on the thread that owns the host window.
#include "events/HostResizeWin32.h"
#include "events/InstanceProperties.h"
#include "actions/InstanceLookupWin32.h"
#include <cstdint>

namespace {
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
}

LRESULT CALLBACK HostResizeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, OldHostResizeProcProperty));
    if (message == WM_SIZE) {
        FollowClientSize(window);
    } else if (message == WM_DESTROY && previous) {
        SetWindowLongA(window, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<LONG_PTR>(previous)));
        RemovePropA(window, OldHostResizeProcProperty);
        RemovePropA(window, HostContainerProperty);
        RemovePropA(window, HostExplorerProperty);
    }
    if (!previous || previous == HostResizeProc)   // never hand a message to ourselves
        return DefWindowProcA(window, message, wParam, lParam);
    return CallWindowProcA(previous, window, message, wParam, lParam);
}
