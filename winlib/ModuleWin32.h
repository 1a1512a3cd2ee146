// Module-wide basics every layer uses: the module instance and the private heap.
#pragma once
#include <windows.h>
#include <cstddef>

void SetModuleInstance(HINSTANCE instance);
HINSTANCE ModuleInstance();

bool CreateModuleHeap();                  // process attach
void DestroyModuleHeap();                 // process detach, last
void* ModuleAlloc(std::size_t size);      // zero-filled; nullptr when memory cannot be had
void ModuleFree(void* block);             // nullptr is ignored
char* ModuleCopyText(const char* text);   // heap copy (length + 1 bytes, zero-filled); nullptr on failure

// The module's one trace channel: one line to the debugger output (OutputDebugStringA), always
// on. For events that happen once (a folder no longer watched, the monitor out of service).
void TraceLine(const char* line);
