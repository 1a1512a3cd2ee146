// The module entry point: start-up at process attach, shutdown at process detach, in the one
// order each needs. Runs under the loader lock, so nothing here waits for another thread. The
// system calls DllMain, so the unit has no header.
#include <windows.h>
#include "core/InstanceRegistry.h"
#include "events/InstanceEventsWin32.h"
#include "filelist/FileListWin32.h"
#include "plugin/InfoExportsWin32.h"
#include "winlib/ModuleWin32.h"
#include "winlib/WindowLibraryWin32.h"

namespace {
void Startup()
{
    CreateModuleHeap();
    WindowLibraryStartup();
    CreateModuleTexts();   // error text starts empty; the instance registry starts empty
}

void Shutdown()
{
    FileListShutdown(false);   // first: each monitor thread signals from its last kernel call, briefly
    EventsShutdown();          // host windows get their procedures back; instances are dismantled
    ReleaseInstances();        // records that no window removed
    WindowLibraryShutdown();   // the library's remaining windows, its registries
    DestroyModuleHeap();
}
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) noexcept
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        SetModuleInstance(instance);
        Startup();
        break;
    case DLL_PROCESS_DETACH:
        if (!reserved)   // FreeLibrary; at process exit the other threads are gone and the system reclaims all
            Shutdown();
        break;
    default:   // thread attach and detach: nothing to do
        break;
    }
    return TRUE;
}
