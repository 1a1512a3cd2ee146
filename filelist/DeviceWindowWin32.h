// The module's device window: one hidden top-level window (message-only windows get no
// broadcasts) that receives WM_DEVICECHANGE for the file lists from the first creation until
// the module unloads. Nothing of the module is installed on the host's own windows for it.
#pragma once
#include <windows.h>

void StartDeviceWindow();   // at each creation; makes the window once
// mayWait false: for process detach under the loader lock or on a thread that does not own the
// window: the window gets the default procedure back and is closed by a posted message.
void StopDeviceWindow(bool mayWait);

// Safe removal: a list watching a folder on a removable drive (or a fixed one, where watches
// are not renewed) keeps a handle on the folder registered for device notifications. When the
// system asks to remove the device, the list's watch and that handle close at once (its rows
// stay); when the removal is refused it is watched again; when it is done the list falls back
// as at a volume's removal. Called by the monitor's WatchFolder and UnwatchFolder.
void GuardVolume(HWND list, const char* folder);
// GetDriveTypeA of the folder's drive; DRIVE_UNKNOWN for a path without a drive letter (UNC).
UINT DriveTypeOf(const char* folder);
void ReleaseVolumeGuard(HWND list);
