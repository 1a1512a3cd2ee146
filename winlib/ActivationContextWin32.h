// The module's own activation context, made from its manifest (resource 2), which asks for
// common controls version 6. A host without a manifest of its own has no such context active
// when it calls in, so every creation of a common control, the common-controls initialisation
// and the version probe run inside a CommonControlsScope.
#pragma once
#include <windows.h>

// Made once per load, on first use (it reads files, so never under the loader lock); false
// when the module has no usable manifest: the scopes then change nothing.
bool CreateModuleActivationContext();
void ReleaseModuleActivationContext();   // at unload

// Activates the module's context for the scope's life (the host's context again afterwards).
class CommonControlsScope {
public:
    CommonControlsScope();
    CommonControlsScope(const CommonControlsScope&) = delete;
    CommonControlsScope& operator=(const CommonControlsScope&) = delete;
    ~CommonControlsScope();

private:
    ULONG_PTR cookie = 0;
    bool active = false;
};
