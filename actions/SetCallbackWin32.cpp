// Tovelgrid.SetCallback: names the global function (or "Table.Field") that hears the
// instance's events. Runs on the script thread.
#include "actions/ScriptFunctions.h"
#include "core/InstanceLookupWin32.h"
#include "core/ScriptFrame.h"
#include "events/CallbackLookup.h"
#include "events/CallbackWin32.h"
#include "winlib/ModuleWin32.h"

extern "C" int Tovelgrid_SetCallback(lua_State* L) noexcept
{
    EnsureModuleStarted();
    ResetHostLastError(L);
    CheckArgCount(L, 2);
    const char* objectName = CheckStringArg(L, 1);
    const char* callbackName = CheckStringArg(L, 2);
    if (!LiveListControl(objectName)) {
        SetHostLastError(L, ObjectNotFoundError);
        return 0;
    }
    LookUpCallback(L, callbackName);   // may run metamethods; the instance is looked up again below
    if (lua_type(L, -1) == LUA_TFUNCTION)
        StoreCallbackName(objectName, callbackName);
    else
        ModalMessageBox("Error", "callback not found", MB_OK);
    return 0;
}
