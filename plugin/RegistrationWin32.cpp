// The registration export: hands the host's Lua state to the pure registration with the
// module's script functions, in the order of ScriptFunctionNames, and anchors the module's
// shutdown to that state's closing.
#include "plugin/RegistrationWin32.h"
#include "actions/ScriptFunctions.h"
#include "plugin/LifecycleWin32.h"
#include "plugin/Registration.h"
#include "winlib/ModuleWin32.h"

namespace {
constexpr lua_CFunction scriptFunctions[ScriptFunctionCount] = {
    Tovelgrid_Create,
    Tovelgrid_GetPath,
    Tovelgrid_SetPath,
    Tovelgrid_GetSelectedItem,
    Tovelgrid_GetSelectedItemTable,
    Tovelgrid_GetSelectedItemType,
    Tovelgrid_SetPattern,
    Tovelgrid_SetDisplay,
    Tovelgrid_SetCallback,
    Tovelgrid_SetDropFiles,
};
}

extern "C" int __cdecl velPlg_Action_RegisterActions(lua_State* L) noexcept
{
    EnsureModuleStarted();
    AnchorModuleToState(L);   // first: a registration that raises still gives the state's close its chance
    RegisterActions(L, scriptFunctions);
    return 1;
}
