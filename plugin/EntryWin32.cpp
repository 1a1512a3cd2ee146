// The module entry point. It runs under the loader lock, so it only records what start-up needs
// (start-up itself runs at the first export call) and, when the host frees the module, takes
// down what is left: what the host closed its Lua state for has gone already; otherwise the
// windows go here, waiting for no thread's end (each monitor thread only briefly signals from
// its last kernel call). The system calls DllMain, so the unit has no header.
#include <windows.h>
#include "plugin/LifecycleWin32.h"
#include "winlib/ActivationContextWin32.h"
#include "winlib/ModuleWin32.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) noexcept
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        SetModuleInstance(instance);
        PrepareModuleStart(ModuleStartup);
        DisableThreadLibraryCalls(instance);
        break;
    case DLL_PROCESS_DETACH:
        if (reserved)   // process exit: the other threads are gone and the system reclaims all
            break;
        DisarmStateAnchors();               // states still open must not call into the unloaded code
        StopModule(ModuleDetachShutdown);   // no state closed first: nothing of ours may stay in a window
        ReleaseModuleActivationContext();
        DestroyModuleHeap();
        ForgetModuleStart();
        break;
    default:   // thread attach and detach: not called
        break;
    }
    return TRUE;
}
