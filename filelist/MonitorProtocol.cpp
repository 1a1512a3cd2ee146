// The monitor's wait list, request hand-over and roster. The wait list belongs to one monitor
// thread; the roster and the sending side run on the user-interface thread under monitorLock.
#include "filelist/MonitorProtocol.h"

#include <cstring>

namespace {

constexpr std::uint32_t RosterStep = 16;

template <typename T> bool Grow(T** array, std::uint32_t used, std::uint32_t newCapacity, const MonitorPlatform& platform)
{
    T* grown = static_cast<T*>(platform.allocate(sizeof(T) * newCapacity));
    if (!grown)
        return false;
    if (*array) {
        std::memcpy(grown, *array, sizeof(T) * used);
        platform.release(*array);
    }
    *array = grown;
    return true;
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
        MonitorHandle* handles = static_cast<MonitorHandle*>(platform.allocate(sizeof(MonitorHandle) * capacity));
        MonitorWindow* windows = static_cast<MonitorWindow*>(platform.allocate(sizeof(MonitorWindow) * capacity));
        if (!handles || !windows) {
            platform.release(handles);
            platform.release(windows);
            return false;
        }
        std::memcpy(handles, list->handles, sizeof(MonitorHandle) * list->count);
        std::memcpy(windows, list->windows, sizeof(MonitorWindow) * list->count);
        platform.release(list->handles);
        platform.release(list->windows);
        list->handles = handles;
        list->windows = windows;
        list->capacity = capacity;
    }
    list->handles[list->count] = watch;
    list->windows[list->count] = window;
    ++list->count;
    return true;
}

}  // namespace

bool StartWaitList(WaitList* list, const MonitorPlatform& platform, MonitorHandle requestEvent)
{
    *list = WaitList{};
    list->handles = static_cast<MonitorHandle*>(platform.allocate(sizeof(MonitorHandle) * WaitListStep));
    list->windows = static_cast<MonitorWindow*>(platform.allocate(sizeof(MonitorWindow) * WaitListStep));
    if (!list->handles || !list->windows) {
        platform.release(list->handles);
        platform.release(list->windows);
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
        platform.closeWatch(platform.context, list->handles[i]);
    platform.release(list->handles);
    platform.release(list->windows);
    *list = WaitList{};
}

WaitListChange ApplyWatchRequest(WaitList* list, const MonitorPlatform& platform, MonitorWindow window,
                                 MonitorHandle watch)
{
    std::int32_t found = FindWaitEntry(list, window);
    if (found > 0) {
        platform.closeWatch(platform.context, list->handles[found]);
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
    --list->count;
    list->handles[list->count] = 0;
    list->windows[list->count] = 0;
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

bool SendMonitorRequest(MonitorGroup* group, const MonitorPlatform& platform, MonitorWindow window,
                        MonitorHandle watch, bool stop)
{
    group->requestWindow = window;
    group->requestHandle = watch;
    group->requestStop = stop ? 1 : 0;
    platform.resetEvent(platform.context, group->acknowledgeEvent);
    platform.setEvent(platform.context, group->requestEvent);
    if (platform.waitOne(platform.context, group->acknowledgeEvent, AcknowledgeTimeout))
        return true;
    SetMonitorFailed(group->failed);
    return false;
}

void RunMonitorLoop(MonitorGroup* group, const MonitorPlatform& platform)
{
    WaitList* list = &group->waitList;
    for (;;) {
        bool serving = list->handles && !MonitorFailed(group->failed);
        const MonitorHandle* handles = serving ? list->handles : &group->requestEvent;
        std::uint32_t count = serving ? list->count : 1;
        std::uint32_t result = platform.waitAny(platform.context, handles, count);
        if (result == WaitFailedResult) {
            SetMonitorFailed(group->failed);
            if (!serving)
                return;   // not even the request event can be waited on
            continue;
        }
        if (result >= count)
            continue;
        if (result == 0) {
            if (group->requestStop)
                return;
            if (serving)
                ApplyWatchRequest(list, platform, group->requestWindow, group->requestHandle);
            else if (group->requestHandle)
                platform.closeWatch(platform.context, group->requestHandle);
            platform.resetEvent(platform.context, group->requestEvent);
            platform.setEvent(platform.context, group->acknowledgeEvent);
            continue;
        }
        if (MonitorFailed(group->failed))
            continue;   // out of service: no list refreshes by itself any more
        platform.postChanged(platform.context, list->windows[result]);
        if (!platform.rearmWatch(platform.context, list->handles[result]))
            RemoveWaitEntry(list, result);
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

void ReleaseRoster(MonitorRoster* roster, const MonitorPlatform& platform)
{
    platform.release(roster->windows);
    platform.release(roster->groupOf);
    platform.release(roster->members);
    *roster = MonitorRoster{};
}
