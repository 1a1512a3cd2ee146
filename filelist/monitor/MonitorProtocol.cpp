// The monitor's wait list, request hand-over, pacing and renewal, and roster. The wait list
// belongs to one monitor thread; the roster and the sending side run on the user-interface
// thread under monitorLock.
//
// Pacing: a one-shot watch is closed at its first change, so a list has at most one change
// message on its way per fill, and the folder is not held while the refill is due. After a
// refresh the list asks for a pause; changes during it are posted once, when it ends.
// Renewal: a deleted folder stays on disk while any handle is open on it, and nothing signals
// that. So every RenewInterval each watch that saw nothing since the last round is closed and
// opened again; closing lets a pending delete finish, the reopening then fails and the list is
// told. Watches on one folder are all closed before any is reopened. The folder's stamp, taken
// when the watch began, catches a change whose signal is still on its way and one between the
// close and the reopening, when it renames, adds or removes an entry; a file that only grows
// in that moment shows at the folder's next change. Only folders the platform says need it are
// renewed, and a round stops after RenewRoundBudget, the next one going on where it stopped.
// A watch that takes longer than OpenWatchLimit to open gives its folder up: it is watched no
// more (said once on the trace channel) until the list asks for another folder.
#include "filelist/monitor/MonitorProtocol.h"

#include <cstring>
#include "winlib/BoundedText.h"
#include "winlib/GrowBlock.h"

namespace {

constexpr std::uint32_t RosterStep = 16;

template <typename T>
bool Grow(T** array, std::uint32_t used, std::uint32_t newCapacity, const MonitorPlatform& platform)
{
    return Regrow(BlockMemory{platform.allocate, platform.release}, *array, used, newCapacity);
}

std::int32_t FindWaitEntry(const WaitList* list, MonitorWindow window)
{
    for (std::uint32_t i = 1; i < list->count; ++i)
        if (list->windows[i] == window)
            return static_cast<std::int32_t>(i);
    return -1;
}

bool AppendWaitEntry(WaitList* list, const MonitorPlatform& platform, MonitorWindow window, MonitorHandle watch)
{
    if (list->count == list->capacity) {
        std::uint32_t capacity = list->capacity + WaitListStep;
        auto* handles = static_cast<MonitorHandle*>(platform.allocate(sizeof(MonitorHandle) * capacity));
        auto* windows = static_cast<MonitorWindow*>(platform.allocate(sizeof(MonitorWindow) * capacity));
        auto* entries = static_cast<WatchEntry*>(platform.allocate(sizeof(WatchEntry) * capacity));
        if (!handles || !windows || !entries) {
            platform.release(handles);
            platform.release(windows);
            platform.release(entries);
            return false;
        }
        std::memcpy(handles, list->handles, sizeof(MonitorHandle) * list->count);
        std::memcpy(windows, list->windows, sizeof(MonitorWindow) * list->count);
        std::memcpy(entries, list->entries, sizeof(WatchEntry) * list->count);
        platform.release(list->handles);
        platform.release(list->windows);
        platform.release(list->entries);
        list->handles = handles;
        list->windows = windows;
        list->entries = entries;
        list->capacity = capacity;
    }
    list->handles[list->count] = watch;
    list->windows[list->count] = window;
    list->entries[list->count] = WatchEntry{};
    ++list->count;
    return true;
}

void Trace(const MonitorPlatform& platform, const char* what, const char* folder)
{
    if (!platform.trace)
        return;
    char line[PathBufferSize + 96];
    CopyBounded(line, sizeof line, "Tovelgrid monitor: ");
    AppendWhole(line, sizeof line, what);
    AppendWhole(line, sizeof line, folder);
    platform.trace(platform.context, line);
}

void CloseEntryWatch(WaitList* list, const MonitorPlatform& platform, std::uint32_t index)
{
    if (list->handles[index])
        platform.closeWatch(platform.context, list->handles[index]);
    list->handles[index] = 0;
}

// --- the thread's side of one request

struct Request {
    MonitorRequestKind kind;
    MonitorWindow window;
    MonitorHandle watch;
    const char* folder;
    std::uint32_t pauseMs;
    bool pending;
};

std::uint32_t Now(const MonitorPlatform& platform)
{
    return platform.now ? platform.now(platform.context) : 0;
}

std::uint64_t Stamp(const MonitorPlatform& platform, const WatchEntry& entry)
{
    return platform.folderStamp && entry.folder[0] ? platform.folderStamp(platform.context, entry.folder) : 0;
}

bool Timed(const MonitorPlatform& platform)
{
    return platform.now && platform.waitAnyFor;
}

bool Before(std::uint32_t time, std::uint32_t now)
{
    return static_cast<std::int32_t>(now - time) < 0;
}

bool Renews(const MonitorPlatform& platform, const char* folder)
{
    return folder && folder[0] && (!platform.renews || platform.renews(platform.context, folder));
}

// A watch of the folder, opened on this thread; *slow when that took longer than OpenWatchLimit
// (the handle is then closed and 0 returned). The requesting side sees which list is opening.
MonitorHandle OpenInTime(MonitorGroup* group, const MonitorPlatform& platform, MonitorWindow window, const char* folder,
                         bool* slow)
{
    *slow = false;
    if (!platform.openWatch)
        return 0;
    __atomic_store_n(&group->openingWindow, window, __ATOMIC_RELEASE);
    std::uint32_t start = Now(platform);
    MonitorHandle watch = platform.openWatch(platform.context, folder);
    std::uint32_t took = Now(platform) - start;
    __atomic_store_n(&group->openingWindow, MonitorWindow{0}, __ATOMIC_RELEASE);
    if (took <= OpenWatchLimit)
        return watch;
    *slow = true;
    if (watch)
        platform.closeWatch(platform.context, watch);
    if (!GroupAbandoned(group))   // else the requesting side has said so
        Trace(platform, "too slow to open, watched no more: ", folder);
    return 0;
}

// The folder of entry index is watched no more; the entry stays so that the list's next request
// for the same folder is passed over.
void GiveUpEntry(WaitList* list, const MonitorPlatform& platform, std::uint32_t index, const char* folder)
{
    CloseEntryWatch(list, platform, index);
    WatchEntry& entry = list->entries[index];
    if (folder != entry.folder)
        CopyBounded(entry.folder, sizeof entry.folder, folder);
    entry.givenUp = true;
    entry.pending = false;
}

void ApplyRequest(MonitorGroup* group, const MonitorPlatform& platform, Request request)
{
    WaitList* list = &group->waitList;
    std::int32_t found = FindWaitEntry(list, request.window);
    if (request.kind == MonitorRequestKind::Pause) {
        if (found <= 0)
            return;
        WatchEntry& entry = list->entries[found];
        entry.quietUntil = Now(platform) + request.pauseMs;
        entry.paused = true;
        entry.pending = entry.pending || request.pending;
        return;
    }
    if (request.kind == MonitorRequestKind::WatchOnce && !request.watch && request.folder && request.folder[0]) {
        if (found > 0 && list->entries[found].givenUp && std::strcmp(list->entries[found].folder, request.folder) == 0)
            return;   // given up: not tried again until the list shows another folder
        bool slow = false;
        request.watch = OpenInTime(group, platform, request.window, request.folder, &slow);
        if (slow) {
            if (found <= 0 && AppendWaitEntry(list, platform, request.window, 0))
                found = static_cast<std::int32_t>(list->count - 1);
            if (found > 0)
                GiveUpEntry(list, platform, static_cast<std::uint32_t>(found), request.folder);
            return;
        }
    }
    if (request.kind == MonitorRequestKind::WatchOnce && !request.watch) {
        // The list's new folder cannot be watched: the one it showed before stays watched.
        if (found <= 0 || list->handles[found] || !list->entries[found].folder[0] || list->entries[found].givenUp)
            return;
        WatchEntry& entry = list->entries[found];
        bool slow = false;
        list->handles[found] = OpenInTime(group, platform, request.window, entry.folder, &slow);
        if (slow)
            GiveUpEntry(list, platform, static_cast<std::uint32_t>(found), entry.folder);
        entry.stamp = Stamp(platform, entry);
        entry.active = true;
        return;
    }
    WaitListChange change = ApplyWatchRequest(list, platform, request.window, request.watch);
    if (change != WaitListChange::Replaced && change != WaitListChange::Added)
        return;
    WatchEntry& entry = list->entries[found > 0 ? found : list->count - 1];
    entry.oneShot = request.kind == MonitorRequestKind::WatchOnce;
    CopyBounded(entry.folder, sizeof entry.folder, entry.oneShot ? request.folder : nullptr);
    entry.renew = Renews(platform, entry.folder);
    entry.givenUp = false;
    entry.stamp = Stamp(platform, entry);
    entry.pending = false;   // the fill that watches anew lists what changed before
    entry.active = true;
}

// --- changes, pacing and renewal

// A change for the list of entry i: posted now, or when the list's pause ends.
void Notify(WaitList* list, const MonitorPlatform& platform, std::uint32_t index)
{
    WatchEntry& entry = list->entries[index];
    if (Timed(platform) && entry.paused && Before(entry.quietUntil, Now(platform))) {
        entry.pending = true;
        return;
    }
    entry.pending = false;
    entry.paused = false;
    platform.postChanged(platform.context, list->windows[index]);
}

void OnChange(WaitList* list, const MonitorPlatform& platform, std::uint32_t index)
{
    WatchEntry& entry = list->entries[index];
    entry.active = true;
    if (entry.oneShot) {
        CloseEntryWatch(list, platform, index);   // let go of the folder at once
        Notify(list, platform, index);
        return;
    }
    Notify(list, platform, index);
    if (!platform.rearmWatch(platform.context, list->handles[index]))
        RemoveWaitEntry(list, index);
}

void PostDueChanges(WaitList* list, const MonitorPlatform& platform)
{
    for (std::uint32_t i = 1; i < list->count; ++i)
        if (list->entries[i].pending)
            Notify(list, platform, i);
}

bool Renewable(const WaitList* list, const MonitorPlatform& platform, std::uint32_t index)
{
    const WatchEntry& entry = list->entries[index];
    return platform.openWatch && list->handles[index] && entry.folder[0] && entry.renew && !entry.givenUp;
}

void RenewIdleWatches(MonitorGroup* group, const MonitorPlatform& platform)
{
    WaitList* list = &group->waitList;
    std::uint32_t due[MaxWaitEntries];
    std::uint32_t dueCount = 0;
    std::uint32_t start = Now(platform);
    std::uint32_t entries = list->count - 1;
    std::uint32_t first = list->renewFrom >= 1 && list->renewFrom < list->count ? list->renewFrom : 1;
    list->renewFrom = 1;
    for (std::uint32_t step = 0; step < entries; ++step) {
        std::uint32_t i = 1 + (first - 1 + step) % entries;
        if (Now(platform) - start > RenewRoundBudget) {
            list->renewFrom = i;   // the rest keep their state for the next round
            break;
        }
        if (StopRequested(group)) {
            dueCount = 0;   // nothing is closed: the thread is on its way out
            break;
        }
        WatchEntry& entry = list->entries[i];
        bool idle = !entry.active;
        entry.active = false;
        if (!idle || !Renewable(list, platform, i) || dueCount == MaxWaitEntries)
            continue;
        if (platform.waitAnyFor(platform.context, &list->handles[i], 1, 0) == 0 ||
            Stamp(platform, entry) != entry.stamp) {
            OnChange(list, platform, i);   // not idle after all: it fired, or is about to
            continue;
        }
        due[dueCount++] = i;
    }
    for (std::uint32_t d = 0; d < dueCount; ++d)
        CloseEntryWatch(list, platform, due[d]);
    for (std::uint32_t d = 0; d < dueCount; ++d) {
        std::uint32_t i = due[d];
        if (StopRequested(group))
            return;   // the closed watches are not wanted any more
        WatchEntry& entry = list->entries[i];
        bool slow = false;
        list->handles[i] = OpenInTime(group, platform, list->windows[i], entry.folder, &slow);
        if (slow)
            GiveUpEntry(list, platform, i, entry.folder);
        else if (!list->handles[i] || Stamp(platform, entry) != entry.stamp)
            OnChange(list, platform, i);   // gone, or changed while it was not watched
    }
}

constexpr std::uint32_t NoTimeout = 0xFFFFFFFFu;

// Milliseconds until the next pending post or renewal round, or NoTimeout.
std::uint32_t NextTimeout(const WaitList* list, const MonitorPlatform& platform, std::uint32_t now,
                          std::uint32_t nextRound)
{
    std::uint32_t timeout = NoTimeout;
    auto consider = [&](std::uint32_t at) {
        std::uint32_t left = Before(at, now) ? at - now : 0;
        if (left < timeout)
            timeout = left;
    };
    bool renewals = false;
    for (std::uint32_t i = 1; i < list->count; ++i) {
        if (list->entries[i].pending)
            consider(list->entries[i].quietUntil);
        renewals = renewals || Renewable(list, platform, i);
    }
    if (renewals)
        consider(nextRound);
    return timeout;
}

// The handles to wait on and their count. When every entry has a handle: the list's own array,
// *direct set, the result of the wait being the entry. Otherwise the request event and the
// entries that have one, in order, entryOf giving their entry numbers; 0 when more than one
// wait can take (as the platform would refuse them).
std::uint32_t GatherHandles(const WaitList* list, MonitorHandle* gathered, std::uint32_t* entryOf,
                            const MonitorHandle** waitOn, bool* direct)
{
    std::uint32_t armed = 0;
    for (std::uint32_t i = 0; i < list->count; ++i) {
        if (!list->handles[i])
            continue;
        if (armed < MaxWaitEntries) {
            gathered[armed] = list->handles[i];
            entryOf[armed] = i;
        }
        ++armed;
    }
    *direct = armed == list->count;
    *waitOn = *direct ? list->handles : gathered;
    return *direct || armed <= MaxWaitEntries ? armed : 0;
}

bool SendRequest(MonitorGroup* group, const MonitorPlatform& platform, const Request& request, bool stop)
{
    group->requestWindow = request.window;
    group->requestHandle = request.watch;
    __atomic_store_n(&group->requestStop, stop ? 1 : 0, __ATOMIC_RELEASE);
    group->requestKind = request.kind;
    CopyBounded(group->requestFolder, sizeof group->requestFolder, request.folder);
    group->requestPauseMs = request.pauseMs;
    group->requestPending = request.pending ? 1 : 0;
    platform.resetEvent(platform.context, group->acknowledgeEvent);
    platform.setEvent(platform.context, group->requestEvent);
    return platform.waitOne(platform.context, group->acknowledgeEvent, RequestBound);
}

}   // namespace

bool StartWaitList(WaitList* list, const MonitorPlatform& platform, MonitorHandle requestEvent)
{
    *list = WaitList{};
    list->handles = static_cast<MonitorHandle*>(platform.allocate(sizeof(MonitorHandle) * WaitListStep));
    list->windows = static_cast<MonitorWindow*>(platform.allocate(sizeof(MonitorWindow) * WaitListStep));
    list->entries = static_cast<WatchEntry*>(platform.allocate(sizeof(WatchEntry) * WaitListStep));
    if (!list->handles || !list->windows || !list->entries) {
        platform.release(list->handles);
        platform.release(list->windows);
        platform.release(list->entries);
        *list = WaitList{};
        return false;
    }
    list->capacity = WaitListStep;
    list->handles[0] = requestEvent;
    list->count = 1;
    return true;
}

void ReleaseWaitList(WaitList* list, const MonitorPlatform& platform)
{
    for (std::uint32_t i = 1; i < list->count; ++i)
        CloseEntryWatch(list, platform, i);
    platform.release(list->handles);
    platform.release(list->windows);
    platform.release(list->entries);
    *list = WaitList{};
}

WaitListChange ApplyWatchRequest(WaitList* list, const MonitorPlatform& platform, MonitorWindow window,
                                 MonitorHandle watch)
{
    std::int32_t found = FindWaitEntry(list, window);
    if (found > 0) {
        CloseEntryWatch(list, platform, static_cast<std::uint32_t>(found));
        if (watch) {
            list->handles[found] = watch;
            return WaitListChange::Replaced;
        }
        RemoveWaitEntry(list, static_cast<std::uint32_t>(found));
        return WaitListChange::Removed;
    }
    if (!watch)
        return WaitListChange::Unchanged;
    if (!AppendWaitEntry(list, platform, window, watch)) {
        platform.closeWatch(platform.context, watch);
        return WaitListChange::NoMemory;
    }
    return WaitListChange::Added;
}

void RemoveWaitEntry(WaitList* list, std::uint32_t index)
{
    if (index == 0 || index >= list->count)
        return;
    std::uint32_t after = list->count - index - 1;
    std::memmove(list->handles + index, list->handles + index + 1, sizeof(MonitorHandle) * after);
    std::memmove(list->windows + index, list->windows + index + 1, sizeof(MonitorWindow) * after);
    std::memmove(list->entries + index, list->entries + index + 1, sizeof(WatchEntry) * after);
    --list->count;
    list->handles[list->count] = 0;
    list->windows[list->count] = 0;
    list->entries[list->count] = WatchEntry{};
}

// A single aligned 32-bit flag written by both sides; it only ever goes from 0 to 1.
std::int32_t MonitorFailed(const std::int32_t* failed)
{
    return __atomic_load_n(failed, __ATOMIC_ACQUIRE);
}

void SetMonitorFailed(std::int32_t* failed)
{
    __atomic_store_n(failed, 1, __ATOMIC_RELEASE);
}

bool GroupAbandoned(const MonitorGroup* group)
{
    return __atomic_load_n(&group->abandoned, __ATOMIC_ACQUIRE) != 0;
}

void AbandonGroup(MonitorGroup* group)
{
    __atomic_store_n(&group->abandoned, 1, __ATOMIC_RELEASE);
}

MonitorWindow OpeningWindow(const MonitorGroup* group)
{
    return __atomic_load_n(&group->openingWindow, __ATOMIC_ACQUIRE);
}

bool HandOverModule(MonitorGroup* group)
{
    std::int32_t serving = ThreadServing;
    return __atomic_compare_exchange_n(&group->exitState, &serving, ThreadHoldsModule, false, __ATOMIC_ACQ_REL,
                                       __ATOMIC_ACQUIRE);
}

bool LeavesHoldingModule(MonitorGroup* group)
{
    std::int32_t serving = ThreadServing;
    return !__atomic_compare_exchange_n(&group->exitState, &serving, ThreadLeaving, false, __ATOMIC_ACQ_REL,
                                        __ATOMIC_ACQUIRE);
}

bool StopRequested(const MonitorGroup* group)
{
    return __atomic_load_n(&group->requestStop, __ATOMIC_ACQUIRE) != 0;
}

void RequestStop(MonitorGroup* group)
{
    __atomic_store_n(&group->requestStop, 1, __ATOMIC_RELEASE);
}

bool SendMonitorRequest(MonitorGroup* group, const MonitorPlatform& platform, MonitorWindow window, MonitorHandle watch,
                        bool stop)
{
    return SendRequest(group, platform, Request{MonitorRequestKind::Watch, window, watch, nullptr, 0, false}, stop);
}

bool SendWatchOnceRequest(MonitorGroup* group, const MonitorPlatform& platform, MonitorWindow window,
                          MonitorHandle watch, const char* folder)
{
    return SendRequest(group, platform, Request{MonitorRequestKind::WatchOnce, window, watch, folder, 0, false}, false);
}

bool SendPauseRequest(MonitorGroup* group, const MonitorPlatform& platform, MonitorWindow window,
                      std::uint32_t milliseconds, bool pending)
{
    return SendRequest(group, platform, Request{MonitorRequestKind::Pause, window, 0, nullptr, milliseconds, pending},
                       false);
}

void RunMonitorLoop(MonitorGroup* group, const MonitorPlatform& platform)
{
    WaitList* list = &group->waitList;
    MonitorHandle gathered[MaxWaitEntries];
    std::uint32_t entryOf[MaxWaitEntries];
    std::uint32_t nextRound = Now(platform) + RenewInterval;
    if (platform.prepareThread)
        platform.prepareThread(platform.context);
    bool traced = false;
    for (;;) {
        if (GroupAbandoned(group))
            return;
        bool serving = list->handles && !MonitorFailed(group->failed);
        if (!serving && !traced && platform.trace) {
            platform.trace(platform.context, "Tovelgrid monitor: cannot serve; lists no longer refresh by themselves");
            traced = true;
        }
        bool timed = serving && Timed(platform);
        if (timed) {
            // Here rather than on a time-out only, which a stream of signals could starve.
            PostDueChanges(list, platform);
            if (!Before(nextRound, Now(platform))) {
                RenewIdleWatches(group, platform);
                nextRound = Now(platform) + RenewInterval;
            }
        }
        const MonitorHandle* handles = &group->requestEvent;
        std::uint32_t count = 1;
        bool direct = true;
        if (serving)
            count = GatherHandles(list, gathered, entryOf, &handles, &direct);
        std::uint32_t timeout = timed ? NextTimeout(list, platform, Now(platform), nextRound) : NoTimeout;
        std::uint32_t result = WaitFailedResult;
        if (count)
            result = timeout == NoTimeout ? platform.waitAny(platform.context, handles, count)
                                          : platform.waitAnyFor(platform.context, handles, count, timeout);
        if (GroupAbandoned(group))
            return;   // nothing it saw is anyone's business any more
        if (result == WaitFailedResult) {
            SetMonitorFailed(group->failed);
            if (!serving)
                return;   // not even the request event can be waited on
            continue;
        }
        if (result == WaitTimeoutResult || result >= count)
            continue;
        if (result == 0) {
            if (StopRequested(group))
                return;
            char folder[PathBufferSize];
            CopyBounded(folder, sizeof folder, group->requestFolder);
            Request request{group->requestKind,    group->requestWindow,      group->requestHandle, folder,
                            group->requestPauseMs, group->requestPending != 0};
            platform.resetEvent(platform.context, group->requestEvent);
            if (serving)
                ApplyRequest(group, platform, request);
            else if (request.watch)
                platform.closeWatch(platform.context, request.watch);
            // After the request's file-system calls: a requester left waiting past its bound
            // abandons the thread and hands it a reference to the module for the rest of its call.
            if (!GroupAbandoned(group))
                platform.setEvent(platform.context, group->acknowledgeEvent);
            continue;
        }
        if (MonitorFailed(group->failed))
            continue;   // out of service: no list refreshes by itself any more
        OnChange(list, platform, direct ? result : entryOf[result]);
    }
}

std::int32_t RosterGroupOf(const MonitorRoster* roster, MonitorWindow window)
{
    for (std::uint32_t i = 0; i < roster->count; ++i)
        if (roster->windows[i] == window)
            return static_cast<std::int32_t>(roster->groupOf[i]);
    return -1;
}

std::uint32_t RosterChooseGroup(const MonitorRoster* roster, std::uint32_t groupCount)
{
    for (std::uint32_t g = 0; g < groupCount; ++g)
        if (g >= roster->groupCapacity || roster->members[g] < WatchesPerGroup)
            return g;
    return groupCount;
}

bool RosterAdd(MonitorRoster* roster, const MonitorPlatform& platform, MonitorWindow window, std::uint32_t group)
{
    if (RosterGroupOf(roster, window) >= 0)
        return true;
    if (group >= roster->groupCapacity) {
        std::uint32_t capacity = group + 1 + RosterStep;
        if (!Grow(&roster->members, roster->groupCapacity, capacity, platform))
            return false;
        roster->groupCapacity = capacity;
    }
    if (roster->count == roster->capacity) {
        std::uint32_t capacity = roster->capacity + RosterStep;
        if (!Grow(&roster->windows, roster->count, capacity, platform))
            return false;
        if (!Grow(&roster->groupOf, roster->count, capacity, platform))
            return false;
        roster->capacity = capacity;
    }
    roster->windows[roster->count] = window;
    roster->groupOf[roster->count] = group;
    ++roster->count;
    ++roster->members[group];
    return true;
}

void RosterRemove(MonitorRoster* roster, MonitorWindow window)
{
    for (std::uint32_t i = 0; i < roster->count; ++i) {
        if (roster->windows[i] != window)
            continue;
        --roster->members[roster->groupOf[i]];
        --roster->count;
        roster->windows[i] = roster->windows[roster->count];
        roster->groupOf[i] = roster->groupOf[roster->count];
        return;
    }
}

std::uint32_t RosterRemoveGroup(MonitorRoster* roster, std::uint32_t group, MonitorWindow* windows, std::uint32_t room)
{
    std::uint32_t taken = 0;
    for (std::uint32_t i = 0; i < roster->count;) {
        if (roster->groupOf[i] != group) {
            ++i;
            continue;
        }
        if (taken < room)
            windows[taken++] = roster->windows[i];
        RosterRemove(roster, roster->windows[i]);   // the last entry moves into place i
    }
    return taken;
}

void ReleaseRoster(MonitorRoster* roster, const MonitorPlatform& platform)
{
    platform.release(roster->windows);
    platform.release(roster->groupOf);
    platform.release(roster->members);
    *roster = MonitorRoster{};
}
