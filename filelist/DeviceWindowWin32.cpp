// The device window: a hidden top-level window of the module's own class whose procedure
// hands volume arrivals and removals to the file lists. UI thread only, except that
// StopDeviceWindow(false) may run on whichever thread unloads the module.
#include "filelist/DeviceWindowWin32.h"
#include <dbt.h>

#include "filelist/FileListTypes.h"
#include "filelist/monitor/MonitorWin32.h"
#include "filelist/navigation/VolumeChangeWin32.h"
#include "winlib/BoundedText.h"
#include "winlib/GrowBlock.h"
#include "winlib/ModuleWin32.h"

namespace {

constexpr char DeviceWindowClass[] = "TovelgridDeviceWindow";
HWND deviceWindow = nullptr;

struct VolumeGuard {
    HWND list;
    HANDLE folderHandle;   // nullptr while a removal is asked for
    HDEVNOTIFY notification;
    char folder[PathBufferSize];
};
VolumeGuard* guards = nullptr;
std::uint32_t guardCount = 0;
std::uint32_t guardCapacity = 0;

VolumeGuard* GuardOf(HDEVNOTIFY notification)
{
    for (std::uint32_t i = 0; i < guardCount; ++i)
        if (guards[i].notification == notification)
            return &guards[i];
    return nullptr;
}

// Drives whose folders are guarded: removable ones, and fixed ones where no renewal reopens the
// watches (the guard's handle would keep a deleted folder there).
bool Guarded(const char* folder)
{
    UINT type = DriveTypeOf(folder);
    return type == DRIVE_REMOVABLE || (type == DRIVE_FIXED && !MonitorRenewsWatches());
}

void OnHandleEvent(WPARAM event, const DEV_BROADCAST_HANDLE* header)
{
    VolumeGuard* guard = GuardOf(header->dbch_hdevnotify);
    if (!guard)
        return;
    HWND list = guard->list;
    char folder[PathBufferSize];
    CopyBounded(folder, sizeof folder, guard->folder);
    if (event == DBT_DEVICEQUERYREMOVE) {
        // Both handles on the folder go now; the notification stays to hear how it ends.
        if (guard->folderHandle)
            CloseHandle(guard->folderHandle);
        guard->folderHandle = nullptr;
        StopWatching(list);
    } else if (event == DBT_DEVICEQUERYREMOVEFAILED) {
        WatchFolder(list, folder);   // guards it anew
    } else if (event == DBT_DEVICEREMOVECOMPLETE) {
        ReleaseVolumeGuard(list);
        DEV_BROADCAST_VOLUME volume = {};
        volume.dbcv_size = sizeof volume;
        volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
        volume.dbcv_unitmask = 1u << ((folder[0] & ~0x20) - 'A');
        VolumeChanged(DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(&volume));
    }
}

LRESULT CALLBACK DeviceWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    if (message == WM_DEVICECHANGE) {
        const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
        if (header && header->dbch_devicetype == DBT_DEVTYP_HANDLE)
            OnHandleEvent(wParam, reinterpret_cast<const DEV_BROADCAST_HANDLE*>(lParam));
        else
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

UINT DriveTypeOf(const char* folder)
{
    if (!folder || !folder[0] || folder[1] != ':' || folder[2] != '\\')
        return DRIVE_UNKNOWN;
    char root[4] = {folder[0], ':', '\\', 0};
    return GetDriveTypeA(root);
}

void GuardVolume(HWND list, const char* folder)
{
    ReleaseVolumeGuard(list);   // a folder deleted meanwhile must not be held by the old handle
    if (!deviceWindow || !Guarded(folder))
        return;
    HANDLE handle = CreateFileA(folder, FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    DEV_BROADCAST_HANDLE filter = {};
    filter.dbch_size = sizeof filter;
    filter.dbch_devicetype = DBT_DEVTYP_HANDLE;
    filter.dbch_handle = handle;
    HDEVNOTIFY notification = RegisterDeviceNotificationA(deviceWindow, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    if (guardCount == guardCapacity && notification) {
        std::uint32_t capacity = guardCapacity + 8;
        if (Regrow(BlockMemory{ModuleAlloc, ModuleFree}, guards, guardCount, capacity))
            guardCapacity = capacity;
    }
    if (!notification || guardCount == guardCapacity) {
        if (notification)
            UnregisterDeviceNotification(notification);
        CloseHandle(handle);
        return;
    }
    VolumeGuard& guard = guards[guardCount++];
    guard.list = list;
    guard.folderHandle = handle;
    guard.notification = notification;
    CopyBounded(guard.folder, sizeof guard.folder, folder);
}

void ReleaseVolumeGuard(HWND list)
{
    for (std::uint32_t i = 0; i < guardCount; ++i) {
        if (guards[i].list != list)
            continue;
        UnregisterDeviceNotification(guards[i].notification);
        if (guards[i].folderHandle)
            CloseHandle(guards[i].folderHandle);
        guards[i] = guards[--guardCount];
        return;
    }
}

void StopDeviceWindow(bool mayWait)
{
    while (guardCount)
        ReleaseVolumeGuard(guards[guardCount - 1].list);
    ModuleFree(guards);
    guards = nullptr;
    guardCapacity = 0;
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
