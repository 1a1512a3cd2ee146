// Module-wide basics every layer uses: the module instance and the private heap.
#pragma once
#include <windows.h>
#include <cstddef>

void SetModuleInstance(HINSTANCE instance);
HINSTANCE ModuleInstance();

// Start-up on first use. Process attach gives the start-up procedure (it only records it and
// makes the lock); every export calls EnsureModuleStarted, which runs start-up once, and again
// after StopModule. A call from a second thread while start-up runs waits for it.
void PrepareModuleStart(void (*startup)());
void EnsureModuleStarted();
// Runs shutdown under the same lock if the module is started, and marks it stopped.
void StopModule(void (*shutdown)());
void ForgetModuleStart();   // process detach, last

bool CreateModuleHeap();                  // process attach
void DestroyModuleHeap();                 // process detach, last
void* ModuleAlloc(std::size_t size);      // zero-filled; nullptr when memory cannot be had
void ModuleFree(void* block);             // nullptr is ignored
char* ModuleCopyText(const char* text);   // heap copy (length + 1 bytes, zero-filled); nullptr on failure

// The module's one trace channel: one line to the debugger output (OutputDebugStringA), always
// on. For events that happen once (a folder no longer watched, the monitor out of service).
void TraceLine(const char* line);
