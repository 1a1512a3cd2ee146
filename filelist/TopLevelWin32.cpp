// The procedure that creation installs on the outermost window of its parent: it hands volume
// changes to the file lists and lets go of the window when it is destroyed. UI thread only.
#include "filelist/TopLevelWin32.h"
#include "filelist/FileListModuleWin32.h"
#include "filelist/navigation/VolumeChangeWin32.h"
#include "winlib/SubclassWin32.h"

LRESULT CALLBACK TopLevelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    // Each subclassed window keeps its own previous procedure, so a window that is still
    // going away never reaches the procedure of the next one.
    WNDPROC previous = KeptProcedure(window, TopLevelPreviousProcProperty);
    if (message == WM_DESTROY && window == listModule.topLevelWindow)
        listModule.topLevelWindow = nullptr;   // the next creation subclasses anew
    if (message == WM_NCDESTROY)
        RemovePropA(window, TopLevelPreviousProcProperty);
    if (message == WM_DEVICECHANGE && window == listModule.topLevelWindow)
        VolumeChanged(wParam, lParam);
    return CallPreviousProcedure(previous, TopLevelProc, window, message, wParam, lParam);
}
