// Temporary bodies for functions whose real units are still being written, so the module links.
// Whoever implements one of these deletes its stub here. This file goes away when it is empty.
#include <windows.h>
#include "winlib/ModuleWin32.h"
#include "winlib/WindowLibraryWin32.h"
#include "filelist/ControlFunctionsWin32.h"
#include "filelist/FileListWin32.h"
#include "filelist/SortListWin32.h"
#include "plugin/HostServices.h"
#include "actions/ScriptFrame.h"
#include "actions/ScriptFunctions.h"
