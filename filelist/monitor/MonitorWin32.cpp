// The folder-change monitor's threads and the requesting side. Requests come from the
// user-interface thread under monitorLock; each monitor thread owns its wait list and reaches
// the lists only by posting FolderChangedMessage. A list's watch is closed at its first change
// and opened anew by the refill, so the monitor holds no folder while a refill is due; the
// pacing of the posts and the renewal of idle watches are MonitorProtocol's.
//
// Ending a thread safely, even at process detach under the loader lock: a stop request is
// acknowledged by the thread with SignalObjectAndWait, which sets the acknowledgement and parks
// the thread in a wait that never ends, in one call. Once the stopper sees the acknowledgement
// the thread sits in the system holding no lock and never comes back into this module, so it
// is ended with TerminateThread; a forcibly ended thread needs no loader lock to die, so
// waiting for that is safe at detach, and only then are its handles closed (the system may
// repeat the signal half of the parked wait).
#include "filelist/monitor/MonitorWin32.h"

#include "filelist/monitor/MonitorProtocol.h"
#include "winlib/GrowBlock.h"
#include "winlib/HandlesWin32.h"
#include "winlib/ModuleWin32.h"

namespace {

struct MonitorThread {
    MonitorGroup group;
    HANDLE thread;
    bool endedForcibly;   // its wait list may be half-changed: never touched again
};

bool monitorStarted = false;
std::int32_t monitorFailed = 0;
CriticalSection monitorLock;
MonitorThread** threads = nullptr;
std::uint32_t threadCount = 0;
std::uint32_t threadCapacity = 0;
MonitorRoster roster{};

constexpr DWORD WatchedChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
    FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;

HANDLE AsHandle(MonitorHandle h)
{
    return reinterpret_cast<HANDLE>(h);
}

std::uint32_t WaitAny(void*, const MonitorHandle* handles, std::uint32_t count)
{
    DWORD result = WaitForMultipleObjects(count, reinterpret_cast<const HANDLE*>(handles), FALSE, INFINITE);
    if (result == WAIT_FAILED)
        return WaitFailedResult;
    if (result - WAIT_OBJECT_0 < count)
        return result - WAIT_OBJECT_0;
    return WaitOtherResult;
}

std::uint32_t WaitAnyFor(void*, const MonitorHandle* handles, std::uint32_t count, std::uint32_t milliseconds)
{
    DWORD result = WaitForMultipleObjects(count, reinterpret_cast<const HANDLE*>(handles), FALSE, milliseconds);
    if (result == WAIT_TIMEOUT)
        return WaitTimeoutResult;
    if (result == WAIT_FAILED)
        return WaitFailedResult;
    if (result - WAIT_OBJECT_0 < count)
        return result - WAIT_OBJECT_0;
    return WaitOtherResult;
}

MonitorHandle OpenWatch(void*, const char* folder)
{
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

bool WaitOne(void*, MonitorHandle event, std::uint32_t milliseconds)
{
    return WaitForSingleObject(AsHandle(event), milliseconds) == WAIT_OBJECT_0;
}

void PostChanged(void*, MonitorWindow window)
{
    HWND list = reinterpret_cast<HWND>(window);
    PostMessageA(GetParent(list), FolderChangedMessage, 0, static_cast<LPARAM>(window));
}

const MonitorPlatform platform = {
    ModuleAlloc,
    ModuleFree,
    WaitAny,
    WaitOne,
    [](void*, MonitorHandle e) { SetEvent(AsHandle(e)); },
    [](void*, MonitorHandle e) { ResetEvent(AsHandle(e)); },
    [](void*, MonitorHandle h) { FindCloseChangeNotification(AsHandle(h)); },
    [](void*, MonitorHandle h) { return FindNextChangeNotification(AsHandle(h)) != FALSE; },
    PostChanged,
    nullptr,
    [](void*) -> std::uint32_t { return GetTickCount(); },
    WaitAnyFor,
    OpenWatch,
    FolderStamp,
};

void CloseEvents(MonitorGroup* group)
{
    if (group->requestEvent)
        CloseHandle(AsHandle(group->requestEvent));
    if (group->acknowledgeEvent)
        CloseHandle(AsHandle(group->acknowledgeEvent));
    group->requestEvent = group->acknowledgeEvent = 0;
}

// TerminateThread returns before the thread is gone; a forcibly ended thread needs no loader
// lock to die, so waiting for it is safe everywhere.
void EndForcibly(MonitorThread* t)
{
    TerminateThread(t->thread, 0);
    WaitForSingleObject(t->thread, AcknowledgeTimeout);
    t->endedForcibly = true;
}

// A new thread with its events, running and acknowledged, or nullptr.
MonitorThread* StartThread()
{
    MonitorThread* t = static_cast<MonitorThread*>(ModuleAlloc(sizeof(MonitorThread)));
    if (!t)
        return nullptr;
    t->group.failed = &monitorFailed;
    t->group.requestEvent = reinterpret_cast<MonitorHandle>(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    t->group.acknowledgeEvent = reinterpret_cast<MonitorHandle>(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (t->group.requestEvent && t->group.acknowledgeEvent)
        t->thread = CreateThread(nullptr, 0, MonitorThreadMain, &t->group, 0, nullptr);
    if (!t->thread) {
        CloseEvents(&t->group);
        ModuleFree(t);
        return nullptr;
    }
    // The thread acknowledges once it runs, so that a stop never meets a thread that has not
    // yet entered this module's code.
    if (!WaitOne(nullptr, t->group.acknowledgeEvent, AcknowledgeTimeout)) {
        SetMonitorFailed(&monitorFailed);
        EndForcibly(t);
        CloseHandle(t->thread);
        CloseEvents(&t->group);
        ModuleFree(t);
        return nullptr;
    }
    return t;
}

bool AppendThread(MonitorThread* t)
{
    if (threadCount == threadCapacity) {
        std::uint32_t capacity = threadCapacity + 4;
        if (!Regrow(BlockMemory{ModuleAlloc, ModuleFree}, threads, threadCount, capacity))
            return false;
        threadCapacity = capacity;
    }
    threads[threadCount++] = t;
    return true;
}

void StopThread(MonitorThread* t, bool ask)
{
    bool parked = false;
    if (!t->endedForcibly && WaitForSingleObject(t->thread, 0) == WAIT_TIMEOUT) {
        parked = ask && SendMonitorRequest(&t->group, platform, 0, 0, true);
        EndForcibly(t);
    }
    // Only a parked thread's list is known to be whole; a thread that died anywhere else (at
    // process exit, or ended while busy) leaves its change handles to the system.
    if (parked)
        ReleaseWaitList(&t->group.waitList, platform);
    CloseHandle(t->thread);
    CloseEvents(&t->group);
    ModuleFree(t);
}

// After a request to the thread that holds (or is to hold) a list: a thread that did not take
// it in time is ended forcibly. Under monitorLock.
void CheckAcknowledged(MonitorThread* t, bool acknowledged)
{
    if (!acknowledged)
        EndForcibly(t);
}

// The thread that watches the list, or nullptr. Under monitorLock.
MonitorThread* WatchingThread(HWND list)
{
    std::int32_t index = RosterGroupOf(&roster, reinterpret_cast<MonitorWindow>(list));
    return index >= 0 && !MonitorFailed(&monitorFailed) ? threads[index] : nullptr;
}

}   // namespace

DWORD WINAPI MonitorThreadMain(LPVOID parameter) noexcept
{
    MonitorGroup* group = static_cast<MonitorGroup*>(parameter);
    if (!StartWaitList(&group->waitList, platform, group->requestEvent))
        SetMonitorFailed(group->failed);   // the loop then only takes requests
    SetEvent(AsHandle(group->acknowledgeEvent));
    RunMonitorLoop(group, platform);
    // Acknowledge the stop and park in one call; a wait on the thread itself never ends, and
    // the stopper ends the thread while it waits.
    for (;;)
        SignalObjectAndWait(AsHandle(group->acknowledgeEvent), GetCurrentThread(), INFINITE, FALSE);
}

void StartMonitor()
{
    if (monitorStarted)
        return;
    monitorStarted = true;
    monitorLock.Initialize();
    monitorFailed = 0;
    MonitorThread* first = StartThread();
    if (!first || !AppendThread(first)) {
        if (first)
            StopThread(first, false);
        SetMonitorFailed(&monitorFailed);
    }
}

void WatchFolder(HWND list, const char* folder)
{
    if (!list || !folder || !monitorStarted || MonitorFailed(&monitorFailed))
        return;
    MonitorWindow window = reinterpret_cast<MonitorWindow>(list);
    ChangeHandle watch(FindFirstChangeNotificationA(folder, FALSE, WatchedChanges));
    LockGuard guard = monitorLock.Lock();
    if (MonitorFailed(&monitorFailed))
        return;
    if (!watch.IsValid()) {
        // The earlier watch stays in force; one closed by a change is opened again.
        if (MonitorThread* t = WatchingThread(list))
            CheckAcknowledged(t, SendWatchOnceRequest(&t->group, platform, window, 0, nullptr));
        return;
    }
    std::int32_t known = RosterGroupOf(&roster, window);
    std::uint32_t index = known >= 0 ? static_cast<std::uint32_t>(known) : RosterChooseGroup(&roster, threadCount);
    if (index == threadCount) {
        MonitorThread* t = StartThread();
        if (!t)
            return;
        if (!AppendThread(t)) {
            StopThread(t, false);
            return;
        }
    }
    if (!RosterAdd(&roster, platform, window, index))
        return;
    MonitorThread* t = threads[index];
    CheckAcknowledged(
        t, SendWatchOnceRequest(&t->group, platform, window, reinterpret_cast<MonitorHandle>(watch.Release()), folder));
}

void UnwatchFolder(HWND list)
{
    if (!list || !monitorStarted || MonitorFailed(&monitorFailed))
        return;
    LockGuard guard = monitorLock.Lock();
    MonitorThread* t = WatchingThread(list);
    if (!t)
        return;   // not watched: nothing to tell a thread
    MonitorWindow window = reinterpret_cast<MonitorWindow>(list);
    RosterRemove(&roster, window);
    CheckAcknowledged(t, SendMonitorRequest(&t->group, platform, window, 0, false));
}

void PauseChanges(HWND list, std::uint32_t milliseconds, bool pending)
{
    if (!list || !monitorStarted || MonitorFailed(&monitorFailed))
        return;
    LockGuard guard = monitorLock.Lock();
    if (MonitorThread* t = WatchingThread(list))
        CheckAcknowledged(
            t, SendPauseRequest(&t->group, platform, reinterpret_cast<MonitorWindow>(list), milliseconds, pending));
}

void StopMonitor()
{
    if (!monitorStarted)
        return;
    {
        LockGuard guard = monitorLock.Lock();
        for (std::uint32_t i = 0; i < threadCount; ++i)
            StopThread(threads[i], true);
        ModuleFree(threads);
        threads = nullptr;
        threadCount = threadCapacity = 0;
        ReleaseRoster(&roster, platform);
        monitorStarted = false;
        monitorFailed = 0;
    }
    monitorLock.Delete();
}
