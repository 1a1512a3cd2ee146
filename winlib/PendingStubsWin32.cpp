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

// --- filelist/ControlFunctions (file list)
std::int32_t ControlExists(std::int32_t) { return 0; }
HWND ControlWindow(std::int32_t) { return nullptr; }
std::int32_t ControlKind(std::int32_t) { return 0; }
void ControlText(std::int32_t, char* out, std::size_t outSize) { if (outSize) out[0] = 0; }
void SetControlText(std::int32_t, const char*) {}
std::int32_t ControlState(std::int32_t) { return 0; }
std::int32_t CountControlItems(std::int32_t) { return 0; }
std::int32_t ControlItemState(std::int32_t, std::int32_t) { return 0; }
void ControlItemText(std::int32_t, std::int32_t, std::int32_t, char* out, std::size_t outSize) { if (outSize) out[0] = 0; }
void SetControlAttribute(std::int32_t, std::int32_t, std::int32_t) {}
void FreeControl(std::int32_t) {}
void ResizeControl(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

// --- filelist/FileList, SortList
std::int32_t CreateFileList(std::int32_t, int, int, int, int, const char*, std::uint32_t) { return 0; }
void FillList(ControlSlot*, const char*) {}
void FileListShutdown() {}
