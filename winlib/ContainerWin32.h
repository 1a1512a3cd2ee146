// The container window kind (kind 11): a plain child window that holds one control and hands
// the control's notifications on to it through the library's window procedure.
#pragma once
#include <windows.h>

void UnregisterContainerClass();   // shutdown, once no container is left
