// The folder-change monitor's threads and the requesting side. Requests come from the
// user-interface thread under monitorLock; each monitor thread owns its wait list and reaches
// the lists only by posting FolderChangedMessage. A list's watch is closed at its first change
// and opened anew by the refill, so the monitor holds no folder while a refill is due; the
// pacing of the posts and the renewal of idle watches are MonitorProtocol's.
//
// Threads are started when the first list is watched and told to leave when the last one is
// no longer watched; none is ever ended forcibly. A serving thread holds no reference to the
// module, so a host that frees the module while lists are shown unloads it. That is safe because
// the thread is then in no call that returns into the module's code: a request is acknowledged
// only after its file-system calls, and the requesting side runs inside a call of the host, which
// keeps the module loaded while it waits. A thread that is late (RequestBound, or SchedulingGrace
// when it is merely not scheduled) is abandoned and handed a reference, taken by the requesting
// side: its block becomes its own (it is on the process heap, as are its wait lists), its lists
// are told to refresh, which watches them on another thread, the folder it was opening is watched
// no more, and when its call returns it leaves by FreeLibraryAndExitThread.
//
// A thread that leaves holding no reference never returns into the module's code: it queues
// kernel32's ExitThread to itself as an APC and signals its done event in the same call that
// enters an alertable wait, so whoever waited for that event may let the module go at once. At
// unload under the loader lock that wait is short and waits for an event, never for a thread's
// end (which needs the loader lock). The one call a thread makes on its own, without a request,
// is the renewal round (only where the platform gives no signal for a deleted folder, and only on
// local fixed drives); it stops at a stop request, and only a renewal opening still running past
// the wait at unload could outlast the module.
#include "filelist/monitor/MonitorWin32.h"

#include "filelist/DeviceWindowWin32.h"
#include "filelist/monitor/MonitorProtocol.h"
#include "winlib/BoundedText.h"
#include "winlib/GrowBlock.h"
#include "winlib/HandlesWin32.h"
#include "winlib/ModuleWin32.h"

namespace {

// A thread's request block, on the process heap. The requesting side frees it once the thread
// has signalled doneEvent; an abandoned thread frees it itself and gives back the module
// reference it was handed as it leaves.
struct ThreadBlock {
    MonitorGroup group;
    HMODULE module;
    HANDLE doneEvent;   // manual reset; set as the thread leaves without a reference
    char openingFolder[PathBufferSize];
};

// The requesting side's view of one thread; threads[i] serves the roster's group i.
struct MonitorThread {
    ThreadBlock* block;
    HANDLE thread;
    HANDLE done;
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
    block->doneEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = nullptr;
    if (block->group.requestEvent && block->group.acknowledgeEvent && block->doneEvent)
        thread = CreateThread(nullptr, 0, MonitorThreadMain, block, 0, nullptr);
    if (!thread) {
        CloseEvents(&block->group);
        if (block->doneEvent)
            CloseHandle(block->doneEvent);
        ProcessFree(block);
        CannotServe("no thread");
        return false;
    }
    threads[index] = MonitorThread{block, thread, block->doneEvent};
    return true;
}

// A thread that has signalled its done event: its block is the requesting side's to free.
void CloseSlot(MonitorThread& t)
{
    CloseHandle(t.thread);
    CloseHandle(t.done);
    ProcessFree(t.block);
    t = MonitorThread{};
}

// A late thread: it is given a reference to the module, taken here inside the host's call, and
// its block, and leaves by itself when its call returns. One already on its way out without a
// reference keeps none: it is waited for, as it only has its last few calls to make.
void AbandonThread(MonitorThread& t)
{
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&MonitorThreadMain),
                            &module)) {
        CannotServe("no module reference for a late thread");
        return;   // the thread keeps its slot: it is stopped with the monitor
    }
    t.block->module = module;
    if (!HandOverModule(&t.block->group)) {
        FreeLibrary(module);
        WaitForSingleObject(t.done, INFINITE);
        CloseSlot(t);
        return;
    }
    AbandonGroup(&t.block->group);   // from here on the block and its done event are the thread's
    CloseHandle(t.thread);
    t = MonitorThread{};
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
    AbandonThread(t);
    // The thread's other lists refresh, and their refill watches them on another thread.
    MonitorWindow lists[WatchesPerGroup];
    std::uint32_t count = RosterRemoveGroup(&roster, index, lists, WatchesPerGroup);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto list = reinterpret_cast<HWND>(lists[i]);
        if (list != slow)
            PostChanged(nullptr, lists[i]);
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

// Every thread is told to leave and gets StopBound to signal that it has. With mayWait (inside
// a call of the host) a late one is abandoned with a reference. Without it (process detach, under
// the loader lock) no reference can be given: a late thread is in a renewal opening, and its
// handles are left to it. Under monitorLock.
void EndThreads(bool mayWait)
{
    for (std::uint32_t i = 0; i < threadCount; ++i) {   // all at once: they leave side by side
        if (ThreadBlock* block = threads[i].block) {
            RequestStop(&block->group);
            SetEvent(AsHandle(block->group.requestEvent));   // from here on only the thread uses the block
        }
    }
    for (std::uint32_t i = 0; i < threadCount; ++i) {
        MonitorThread& t = threads[i];
        if (!t.block)
            continue;
        if (WaitForSingleObject(t.done, StopBound) == WAIT_OBJECT_0)
            CloseSlot(t);
        else if (mayWait)
            AbandonThread(t);
        else
            t = MonitorThread{};   // its block and handles stay with it
    }
    threadCount = 0;
}

// The thread's end without a reference to the module: ExitThread, queued as an APC, runs inside
// the wait that the done event's signal enters, so the thread never returns into the module's
// code, which may be unmapped as soon as the event is seen. Its own handle never signals while
// it runs. ExitThread and an APC procedure have the same calling convention and one argument.
[[noreturn]] void LeaveWithoutModule(HANDLE done)
{
    QueueUserAPC(reinterpret_cast<PAPCFUNC>(reinterpret_cast<void*>(&ExitThread)), GetCurrentThread(), 0);
    SignalObjectAndWait(done, GetCurrentThread(), INFINITE, TRUE);
    ExitThread(0);   // not reached unless the wait failed, and then the module is still in use
}

}   // namespace

DWORD WINAPI MonitorThreadMain(LPVOID parameter) noexcept
{
    auto* block = static_cast<ThreadBlock*>(parameter);
    MonitorPlatform platform = PlatformFor(block);
    if (!StartWaitList(&block->group.waitList, platform, block->group.requestEvent))
        SetMonitorFailed(block->group.failed);   // the loop then only takes requests
    RunMonitorLoop(&block->group, platform);
    // Told to stop, or abandoned: the requesting side uses the block no more (it frees it once
    // the done event is signalled, unless the thread was abandoned).
    ReleaseWaitList(&block->group.waitList, platform);
    CloseEvents(&block->group);
    HANDLE done = block->doneEvent;
    if (LeavesHoldingModule(&block->group)) {   // abandoned: nobody waits for it
        HMODULE module = block->module;
        CloseHandle(done);
        ProcessFree(block);
        FreeLibraryAndExitThread(module, 0);
    }
    LeaveWithoutModule(done);   // the block is the waiter's from the signal on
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
    // A second try goes to another thread when the first one's was abandoned, unless it was
    // this very folder that was too slow.
    for (int attempt = 0; attempt < 2 && !MonitorFailed(&monitorFailed) && !IsGivenUp(list, folder); ++attempt) {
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
