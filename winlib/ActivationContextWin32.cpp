// The module's activation context. Created by start-up on the first export call, released at
// unload; activated on whichever thread creates a control.
#include "winlib/ActivationContextWin32.h"
#include "winlib/ModuleWin32.h"

namespace {
HANDLE moduleContext = INVALID_HANDLE_VALUE;
}

bool CreateModuleActivationContext()
{
    if (moduleContext != INVALID_HANDLE_VALUE)
        return true;
    wchar_t path[MAX_PATH] = L"";
    DWORD length = GetModuleFileNameW(ModuleInstance(), path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        path[0] = L'\0';
    ACTCTXW request = {};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = path;   // the module's file; hModule names the image the resource is read from
    request.hModule = ModuleInstance();
    request.lpResourceName = MAKEINTRESOURCEW(2);   // ISOLATIONAWARE_MANIFEST_RESOURCE_ID
    moduleContext = CreateActCtxW(&request);
    return moduleContext != INVALID_HANDLE_VALUE;
}

void ReleaseModuleActivationContext()
{
    if (moduleContext != INVALID_HANDLE_VALUE)
        ReleaseActCtx(moduleContext);
    moduleContext = INVALID_HANDLE_VALUE;
}

// Windows picks a common control's class by the context active at CreateWindowEx. Wine: comctl32
// registers its classes when it loads and user32 does not version their names, so the first copy
// loaded in the process serves every later window; there the manifest's binding of the module's
// comctl32 import to version 6 is what counts (in a host that has not loaded version 5 before).
CommonControlsScope::CommonControlsScope()
{
    if (moduleContext != INVALID_HANDLE_VALUE)
        active = ActivateActCtx(moduleContext, &cookie) != FALSE;
}

CommonControlsScope::~CommonControlsScope()
{
    if (active)
        DeactivateActCtx(0, cookie);
}
