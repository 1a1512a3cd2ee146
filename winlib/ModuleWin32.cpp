// Module-wide basics: the instance handle given at process attach, start-up on first use, and
// the private heap that holds the module's texts and records. Set up and torn down by the entry
// point and the module's lifecycle.
#include "winlib/ModuleWin32.h"
#include <cstring>

namespace {
HINSTANCE moduleInstance = nullptr;
HANDLE moduleHeap = nullptr;
constexpr SIZE_T InitialHeapSize = 4096;

void (*startupProcedure)() = nullptr;
CRITICAL_SECTION startLock;   // made at process attach, deleted at detach
bool startLockReady = false;
volatile LONG started = 0;
}

void SetModuleInstance(HINSTANCE instance)
{
    moduleInstance = instance;
}

HINSTANCE ModuleInstance()
{
    return moduleInstance;
}

void PrepareModuleStart(void (*startup)())
{
    startupProcedure = startup;
    InitializeCriticalSection(&startLock);
    startLockReady = true;
}

void EnsureModuleStarted()
{
    if (InterlockedCompareExchange(&started, 0, 0) || !startLockReady)
        return;
    EnterCriticalSection(&startLock);
    if (!started && startupProcedure) {
        startupProcedure();
        InterlockedExchange(&started, 1);
    }
    LeaveCriticalSection(&startLock);
}

void StopModule(void (*shutdown)())
{
    if (!startLockReady)
        return;
    EnterCriticalSection(&startLock);
    if (started) {
        shutdown();
        InterlockedExchange(&started, 0);
    }
    LeaveCriticalSection(&startLock);
}

void ForgetModuleStart()
{
    if (startLockReady)
        DeleteCriticalSection(&startLock);
    startLockReady = false;
    started = 0;
}

bool CreateModuleHeap()
{
    if (!moduleHeap)
        moduleHeap = HeapCreate(0, InitialHeapSize, 0);   // maximum 0: growable
    return moduleHeap != nullptr;
}

void DestroyModuleHeap()
{
    if (moduleHeap)
        HeapDestroy(moduleHeap);   // releases every block still in it
    moduleHeap = nullptr;
}

void* ModuleAlloc(std::size_t size)
{
    if (!moduleHeap)
        return nullptr;
    return HeapAlloc(moduleHeap, HEAP_ZERO_MEMORY, size ? size : 1);
}

void ModuleFree(void* block)
{
    if (block && moduleHeap)
        HeapFree(moduleHeap, 0, block);
}

char* ModuleCopyText(const char* text)
{
    std::size_t length = text ? std::strlen(text) : 0;
    char* copy = static_cast<char*>(ModuleAlloc(length + 1));
    if (copy && length)
        std::memcpy(copy, text, length);
    return copy;
}

void TraceLine(const char* line)
{
    char text[512];
    std::size_t length = line ? std::strlen(line) : 0;
    if (length > sizeof text - 2)
        length = sizeof text - 2;
    std::memcpy(text, line, length);
    text[length] = '\n';
    text[length + 1] = 0;
    OutputDebugStringA(text);
}
