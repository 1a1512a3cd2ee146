// The device window: a hidden top-level window of the module's own class whose procedure
// hands volume arrivals and removals to the file lists. UI thread only, except that
// StopDeviceWindow(false) may run on whichever thread unloads the module.
#include "filelist/DeviceWindowWin32.h"

#include "filelist/navigation/VolumeChangeWin32.h"
#include "winlib/ModuleWin32.h"

namespace {

constexpr char DeviceWindowClass[] = "TovelgridDeviceWindow";
HWND deviceWindow = nullptr;

LRESULT CALLBACK DeviceWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    if (message == WM_DEVICECHANGE) {
        VolumeChanged(wParam, lParam);
        return TRUE;   // a query grants the request
    }
    if (message == WM_NCDESTROY && window == deviceWindow)
        deviceWindow = nullptr;
    return DefWindowProcA(window, message, wParam, lParam);
}

}   // namespace

void StartDeviceWindow()
{
    if (deviceWindow)
        return;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DeviceWindowProc;
    windowClass.hInstance = ModuleInstance();
    windowClass.lpszClassName = DeviceWindowClass;
    // A class left by an earlier load (its window closed by a posted message) is replaced, or,
    // while that window still exists, reused with the procedure set on the new window.
    UnregisterClassA(DeviceWindowClass, ModuleInstance());
    if (!RegisterClassA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return;
    deviceWindow = CreateWindowExA(WS_EX_TOOLWINDOW, DeviceWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                   ModuleInstance(), nullptr);
    if (deviceWindow)
        SetWindowLongPtrA(deviceWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DeviceWindowProc));
}

void StopDeviceWindow(bool mayWait)
{
    HWND window = deviceWindow;
    if (!window)
        return;
    deviceWindow = nullptr;
    if (mayWait && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
        DestroyWindow(window);
        UnregisterClassA(DeviceWindowClass, ModuleInstance());
        return;
    }
    // Neither waits: the window no longer reaches the module's code, and its own thread closes it.
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcA));
    SetClassLongPtrA(window, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcA));
    PostMessageA(window, WM_CLOSE, 0, 0);
}
