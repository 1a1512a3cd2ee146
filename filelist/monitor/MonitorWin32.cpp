// The folder-change monitor's threads and the requesting side. Requests come from the
// user-interface thread under monitorLock; each monitor thread owns its wait list and reaches
// the lists only by posting FolderChangedMessage. A list's watch is closed at its first change
// and opened anew by the refill, so the monitor holds no folder while a refill is due; the
// pacing of the posts and the renewal of idle watches are MonitorProtocol's.
//
// Threads are started when the first list is watched and told to leave when the last one is
// no longer watched. Each holds its own reference to the module, taken before it starts, and
// leaves by FreeLibraryAndExitThread after releasing everything it owns, so the module stays
// mapped while any of its threads runs and no thread is ever ended forcibly. The requesting
// side waits RequestBound for a request to be taken; a thread that is stuck in a file-system
// call past that is abandoned: its block becomes its own (it is on the process heap, as are its
// wait lists, so it outlives the module's heap), its lists are told to refresh, which watches
// them on another thread, and the folder it was opening is watched no more. Ending the monitor
// at unload waits for nothing under the loader lock: there every thread has already given its
// reference back.
#include "filelist/monitor/MonitorWin32.h"

#include "filelist/DeviceWindowWin32.h"
#include "filelist/monitor/MonitorProtocol.h"
#include "winlib/BoundedText.h"
#include "winlib/GrowBlock.h"
#include "winlib/HandlesWin32.h"
#include "winlib/ModuleWin32.h"

namespace {

// What a thread owns: its request block and the module reference it gives back when it leaves.
struct ThreadBlock {
    MonitorGroup group;
    HMODULE module;
    char openingFolder[PathBufferSize];
};

// The requesting side's view of one thread; threads[i] serves the roster's group i.
struct MonitorThread {
    ThreadBlock* block;
    HANDLE thread;
};

constexpr DWORD StopBound = RequestBound;   // ms a stop waits for a thread to leave
constexpr DWORD SchedulingGrace = 2000;     // ms a thread that is in no file call may take
constexpr std::uint32_t MaxGivenUp = 16;

bool monitorStarted = false;
std::int32_t monitorFailed = 0;
bool renewalsNeeded = false;   // the platform gives no signal for a deleted watched folder
CriticalSection monitorLock;
MonitorThread* threads = nullptr;
std::uint32_t threadCount = 0;
std::uint32_t threadCapacity = 0;
MonitorRoster roster{};
struct GivenUp {
    HWND list;
    char folder[PathBufferSize];
};
GivenUp givenUp[MaxGivenUp] = {};
std::uint32_t givenUpNext = 0;

constexpr DWORD WatchedChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
    FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;

HANDLE AsHandle(MonitorHandle h)
{
    return reinterpret_cast<HANDLE>(h);
}

void* ProcessAlloc(std::size_t size)
{
    return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size ? size : 1);
}

void ProcessFree(void* block)
{
    if (block)
        HeapFree(GetProcessHeap(), 0, block);
}

std::uint32_t WaitResult(DWORD result, std::uint32_t count)
{
    if (result == WAIT_TIMEOUT)
        return WaitTimeoutResult;
    if (result == WAIT_FAILED)
        return WaitFailedResult;
    if (result - WAIT_OBJECT_0 < count)
        return result - WAIT_OBJECT_0;
    return WaitOtherResult;
}

std::uint32_t WaitAny(void*, const MonitorHandle* handles, std::uint32_t count)
{
    return WaitResult(WaitForMultipleObjects(count, reinterpret_cast<const HANDLE*>(handles), FALSE, INFINITE), count);
}

std::uint32_t WaitAnyFor(void*, const MonitorHandle* handles, std::uint32_t count, std::uint32_t milliseconds)
{
    return WaitResult(WaitForMultipleObjects(count, reinterpret_cast<const HANDLE*>(handles), FALSE, milliseconds),
                      count);
}

MonitorHandle OpenWatch(void* context, const char* folder)
{
    if (auto* block = static_cast<ThreadBlock*>(context))
        CopyBounded(block->openingFolder, sizeof block->openingFolder, folder);
    HANDLE watch = FindFirstChangeNotificationA(folder, FALSE, WatchedChanges);
    return watch == INVALID_HANDLE_VALUE ? 0 : reinterpret_cast<MonitorHandle>(watch);
}

std::uint64_t FolderStamp(void*, const char* folder)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(folder, GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// Renewal closes and reopens idle watches so that a deleted folder is noticed; only where the
// platform gives no signal for it, and only on local fixed drives: a network or removable
// drive is never reopened by itself (slow, and a removable drive must be free to go).
bool Renews(void*, const char* folder)
{
    return renewalsNeeded && DriveTypeOf(folder) == DRIVE_FIXED;
}

// Critical-error boxes ("no disk in the drive") off for this thread only; where the call does
// not exist the process-wide mode is left as the host set it.
void PrepareThread(void*)
{
    using SetThreadErrorModeProc = BOOL(WINAPI*)(DWORD, LPDWORD);
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    auto setMode = kernel ? reinterpret_cast<SetThreadErrorModeProc>(
                                reinterpret_cast<void*>(GetProcAddress(kernel, "SetThreadErrorMode")))
                          : nullptr;
    DWORD previous = 0;
    if (setMode)
        setMode(SEM_FAILCRITICALERRORS, &previous);
}

void PostChanged(void*, MonitorWindow window)
{
    HWND list = reinterpret_cast<HWND>(window);
    PostMessageA(GetParent(list), FolderChangedMessage, 0, static_cast<LPARAM>(window));
}

MonitorPlatform PlatformFor(ThreadBlock* block)
{
    return MonitorPlatform{
        ProcessAlloc,
        ProcessFree,
        WaitAny,
        [](void*, MonitorHandle event, std::uint32_t milliseconds) {
            return WaitForSingleObject(AsHandle(event), milliseconds) == WAIT_OBJECT_0;
        },
        [](void*, MonitorHandle e) { SetEvent(AsHandle(e)); },
        [](void*, MonitorHandle e) { ResetEvent(AsHandle(e)); },
        [](void*, MonitorHandle h) { FindCloseChangeNotification(AsHandle(h)); },
        [](void*, MonitorHandle h) { return FindNextChangeNotification(AsHandle(h)) != FALSE; },
        PostChanged,
        block,
        [](void*) -> std::uint32_t { return GetTickCount(); },
        WaitAnyFor,
        OpenWatch,
        FolderStamp,
        Renews,
        [](void*, const char* line) { TraceLine(line); },
        PrepareThread,
    };
}

void CloseEvents(MonitorGroup* group)
{
    if (group->requestEvent)
        CloseHandle(AsHandle(group->requestEvent));
    if (group->acknowledgeEvent)
        CloseHandle(AsHandle(group->acknowledgeEvent));
    group->requestEvent = group->acknowledgeEvent = 0;
}

void CannotServe(const char* why)
{
    if (MonitorFailed(&monitorFailed))
        return;
    SetMonitorFailed(&monitorFailed);
    char line[160];
    CopyBounded(line, sizeof line, "Tovelgrid monitor: cannot serve (");
    AppendWhole(line, sizeof line, why);
    AppendWhole(line, sizeof line, "); lists no longer refresh by themselves");
    TraceLine(line);
}

// A new running thread in slot index, or false.
bool StartThread(std::uint32_t index)
{
    auto* block = static_cast<ThreadBlock*>(ProcessAlloc(sizeof(ThreadBlock)));
    if (!block)
        return false;
    block->group.failed = &monitorFailed;
    block->group.requestEvent = reinterpret_cast<MonitorHandle>(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    block->group.acknowledgeEvent = reinterpret_cast<MonitorHandle>(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    HANDLE thread = nullptr;
    if (block->group.requestEvent && block->group.acknowledgeEvent &&
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&MonitorThreadMain),
                           &block->module)) {
        thread = CreateThread(nullptr, 0, MonitorThreadMain, block, 0, nullptr);
        if (!thread)
            FreeLibrary(block->module);
    }
    if (!thread) {
        CloseEvents(&block->group);
        ProcessFree(block);
        CannotServe("no thread");
        return false;
    }
    threads[index] = MonitorThread{block, thread};
    return true;
}

// The slot for roster group index, made when needed. Under monitorLock.
MonitorThread* ThreadFor(std::uint32_t index)
{
    if (index >= threadCount) {
        if (threadCount == threadCapacity) {
            std::uint32_t capacity = threadCapacity + 4;
            if (!Regrow(BlockMemory{ModuleAlloc, ModuleFree}, threads, threadCount, capacity))
                return nullptr;
            threadCapacity = capacity;
        }
        threads[threadCount++] = MonitorThread{};
        index = threadCount - 1;
    }
    if (!threads[index].block && !StartThread(index))
        return nullptr;
    return &threads[index];
}

bool IsGivenUp(HWND list, const char* folder)
{
    for (const GivenUp& g : givenUp)
        if (g.list == list && lstrcmpiA(g.folder, folder) == 0)
            return true;
    return false;
}

void ForgetGivenUp(HWND list)
{
    for (GivenUp& g : givenUp)
        if (g.list == list)
            g = GivenUp{};
}

// A thread that did not take a request in time: when it is merely slow to be scheduled it gets
// SchedulingGrace; one inside a file-system call is abandoned. Under monitorLock.
bool Taken(std::uint32_t index, bool acknowledged)
{
    MonitorThread& t = threads[index];
    MonitorGroup* group = &t.block->group;
    for (DWORD waited = RequestBound; !acknowledged && !OpeningWindow(group) && waited < SchedulingGrace;
         waited += RequestBound)
        acknowledged = WaitForSingleObject(AsHandle(group->acknowledgeEvent), RequestBound) == WAIT_OBJECT_0;
    if (acknowledged)
        return true;
    auto slow = reinterpret_cast<HWND>(OpeningWindow(group));
    if (slow) {
        GivenUp& g = givenUp[givenUpNext++ % MaxGivenUp];
        g.list = slow;
        CopyBounded(g.folder, sizeof g.folder, t.block->openingFolder);
        char line[PathBufferSize + 64];
        CopyBounded(line, sizeof line, "Tovelgrid monitor: too slow to open, watched no more: ");
        AppendWhole(line, sizeof line, g.folder);
        TraceLine(line);
    }
    AbandonGroup(group);
    CloseHandle(t.thread);
    t = MonitorThread{};
    // The thread's other lists refresh, and their refill watches them on another thread.
    MonitorWindow lists[WatchesPerGroup];
    std::uint32_t count = RosterRemoveGroup(&roster, index, lists, WatchesPerGroup);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto list = reinterpret_cast<HWND>(lists[i]);
        if (list != slow)
            PostMessageA(GetParent(list), FolderChangedMessage, 0, static_cast<LPARAM>(lists[i]));
    }
    return false;
}

// The thread that watches the list and its slot, or nullptr. Under monitorLock.
MonitorThread* WatchingThread(HWND list, std::uint32_t* index)
{
    std::int32_t found = RosterGroupOf(&roster, reinterpret_cast<MonitorWindow>(list));
    if (found < 0 || MonitorFailed(&monitorFailed) || !threads[found].block)
        return nullptr;
    *index = static_cast<std::uint32_t>(found);
    return &threads[found];
}

// Every thread leaves; with mayWait each gets StopBound to do so, and one that is late is left
// to leave by itself. Without it (under the loader lock) every thread has already given its
// module reference back, so none is touched. Under monitorLock.
void EndThreads(bool mayWait)
{
    for (std::uint32_t i = 0; i < threadCount; ++i) {
        MonitorThread& t = threads[i];
        if (!t.block)
            continue;
        if (mayWait) {
            t.block->group.requestStop = 1;
            SetEvent(AsHandle(t.block->group.requestEvent));   // from here on the block is the thread's
            WaitForSingleObject(t.thread, StopBound);
        }
        CloseHandle(t.thread);
        t = MonitorThread{};
    }
    threadCount = 0;
}

}   // namespace

DWORD WINAPI MonitorThreadMain(LPVOID parameter) noexcept
{
    auto* block = static_cast<ThreadBlock*>(parameter);
    MonitorPlatform platform = PlatformFor(block);
    if (!StartWaitList(&block->group.waitList, platform, block->group.requestEvent))
        SetMonitorFailed(block->group.failed);   // the loop then only takes requests
    RunMonitorLoop(&block->group, platform);
    // Told to stop, or abandoned: nobody else touches the block any more.
    HMODULE module = block->module;
    ReleaseWaitList(&block->group.waitList, platform);
    CloseEvents(&block->group);
    ProcessFree(block);
    FreeLibraryAndExitThread(module, 0);
}

void StartMonitor()
{
    if (monitorStarted)
        return;
    monitorStarted = true;
    monitorLock.Initialize();
    monitorFailed = 0;
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    renewalsNeeded = ntdll && GetProcAddress(ntdll, "wine_get_version");
}

void WatchFolder(HWND list, const char* folder)
{
    if (!list || !folder || !monitorStarted || MonitorFailed(&monitorFailed))
        return;
    GuardVolume(list, folder);
    MonitorWindow window = reinterpret_cast<MonitorWindow>(list);
    LockGuard guard = monitorLock.Lock();
    if (IsGivenUp(list, folder))
        return;
    // A second try goes to another thread when the first one's was abandoned.
    for (int attempt = 0; attempt < 2 && !MonitorFailed(&monitorFailed); ++attempt) {
        std::int32_t known = RosterGroupOf(&roster, window);
        std::uint32_t index = known >= 0 ? static_cast<std::uint32_t>(known) : RosterChooseGroup(&roster, threadCount);
        MonitorThread* t = ThreadFor(index);
        if (!t || !RosterAdd(&roster, PlatformFor(nullptr), window, index))
            return;
        if (Taken(index, SendWatchOnceRequest(&t->block->group, PlatformFor(t->block), window, 0, folder)))
            return;
    }
}

void StopWatching(HWND list)
{
    if (!list || !monitorStarted)
        return;
    LockGuard guard = monitorLock.Lock();
    std::uint32_t index = 0;
    if (MonitorThread* t = WatchingThread(list, &index)) {
        MonitorWindow window = reinterpret_cast<MonitorWindow>(list);
        RosterRemove(&roster, window);
        Taken(index, SendMonitorRequest(&t->block->group, PlatformFor(t->block), window, 0, false));
    } else {
        RosterRemove(&roster, reinterpret_cast<MonitorWindow>(list));
    }
    ForgetGivenUp(list);
    if (roster.count == 0)
        EndThreads(true);   // nothing is watched: no thread keeps the module loaded
}

void UnwatchFolder(HWND list)
{
    ReleaseVolumeGuard(list);
    StopWatching(list);
}

bool MonitorRenewsWatches()
{
    return renewalsNeeded;
}

void PauseChanges(HWND list, std::uint32_t milliseconds, bool pending)
{
    if (!list || !monitorStarted || MonitorFailed(&monitorFailed))
        return;
    LockGuard guard = monitorLock.Lock();
    std::uint32_t index = 0;
    if (MonitorThread* t = WatchingThread(list, &index))
        Taken(index,
              SendPauseRequest(&t->block->group, PlatformFor(t->block), reinterpret_cast<MonitorWindow>(list),
                               milliseconds, pending));
}

void StopMonitor(bool mayWait)
{
    if (!monitorStarted)
        return;
    {
        LockGuard guard = monitorLock.Lock();
        EndThreads(mayWait);
        ModuleFree(threads);
        threads = nullptr;
        threadCount = threadCapacity = 0;
        ReleaseRoster(&roster, PlatformFor(nullptr));
        for (GivenUp& g : givenUp)
            g = GivenUp{};
        monitorStarted = false;
        monitorFailed = 0;
    }
    monitorLock.Delete();
}
