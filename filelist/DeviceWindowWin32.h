// The module's device window: one hidden top-level window (message-only windows get no
// broadcasts) that receives WM_DEVICECHANGE for the file lists from the first creation until
// the module unloads. Nothing of the module is installed on the host's own windows for it.
#pragma once
#include <windows.h>

void StartDeviceWindow();   // at each creation; makes the window once
// mayWait false: for process detach under the loader lock or on a thread that does not own the
// window: the window gets the default procedure back and is closed by a posted message.
void StopDeviceWindow(bool mayWait);
