// The folder-change monitor's request protocol, free of the platform: the wait list of one
// monitor thread, the hand-over of a watch request between the user-interface thread and that
// thread, and the roster that spreads watched lists over several threads (one wait takes at
// most 64 handles). Handles and windows are opaque integers; waiting, signalling and the change
// handles come through MonitorPlatform, so that tests run the protocol with fake events.
#pragma once
#include <cstddef>
#include <cstdint>

using MonitorHandle = std::uintptr_t;   // an event or change-notification handle; 0 = none
using MonitorWindow = std::uintptr_t;

constexpr std::uint32_t WaitListStep = 5;
constexpr std::uint32_t MaxWaitEntries = 64;                   // the platform's limit for one wait
constexpr std::uint32_t WatchesPerGroup = MaxWaitEntries - 1;  // entry 0 is the request event
constexpr std::uint32_t AcknowledgeTimeout = 5000;             // milliseconds
constexpr std::uint32_t WaitFailedResult = 0xFFFFFFFFu;
constexpr std::uint32_t WaitOtherResult = 0xFFFFFFFEu;         // abandoned waits and the rest

struct MonitorPlatform {
    void* (*allocate)(std::size_t size);   // zero-filled block or nullptr
    void (*release)(void* block);
    // Index of a signalled entry, or WaitFailedResult / WaitOtherResult; no time-out.
    std::uint32_t (*waitAny)(void* context, const MonitorHandle* handles, std::uint32_t count);
    bool (*waitOne)(void* context, MonitorHandle event, std::uint32_t milliseconds);   // false: time-out
    void (*setEvent)(void* context, MonitorHandle event);
    void (*resetEvent)(void* context, MonitorHandle event);
    void (*closeWatch)(void* context, MonitorHandle watch);
    bool (*rearmWatch)(void* context, MonitorHandle watch);
    void (*postChanged)(void* context, MonitorWindow window);   // to the list's parent
    void* context;
};

// Owned by one monitor thread. Entry 0 of handles is the request event; entries 1 and up are
// the watched folders' handles, windows[i] the list that handle i watches.
struct WaitList {
    MonitorHandle* handles;
    MonitorWindow* windows;
    std::uint32_t count;      // entries in use, the request event included
    std::uint32_t capacity;   // grows by WaitListStep
};

enum class WaitListChange { Replaced, Removed, Added, Unchanged, NoMemory };

bool StartWaitList(WaitList* list, const MonitorPlatform& platform, MonitorHandle requestEvent);
void ReleaseWaitList(WaitList* list, const MonitorPlatform& platform);   // closes the watches left
// A request for a window: a handle replaces its entry's handle (closing the old one) or is
// appended; no handle removes the entry. Without memory for an append the handle is closed.
WaitListChange ApplyWatchRequest(WaitList* list, const MonitorPlatform& platform, MonitorWindow window,
                                 MonitorHandle watch);
void RemoveWaitEntry(WaitList* list, std::uint32_t index);   // later entries move down; no close

// The request block of one monitor thread. requestWindow, requestHandle and requestStop are
// written by a requester holding monitorLock before it sets requestEvent, and read by the
// thread before it sets acknowledgeEvent.
struct MonitorGroup {
    MonitorHandle requestEvent;       // manual reset
    MonitorHandle acknowledgeEvent;   // manual reset
    MonitorWindow requestWindow;
    MonitorHandle requestHandle;
    std::int32_t requestStop;
    std::int32_t* failed;             // the module-wide monitorFailed, shared by all groups
    WaitList waitList;
};

std::int32_t MonitorFailed(const std::int32_t* failed);
void SetMonitorFailed(std::int32_t* failed);

// Requesting side. True when the thread took the request within AcknowledgeTimeout.
bool SendMonitorRequest(MonitorGroup* group, const MonitorPlatform& platform, MonitorWindow window,
                        MonitorHandle watch, bool stop);
// Thread side: serves requests and changes until a stop request, which it leaves unacknowledged
// for the caller. Once the monitor has failed it watches nothing and only takes requests (closing
// their handles) so that the stop request still gets through.
void RunMonitorLoop(MonitorGroup* group, const MonitorPlatform& platform);

// Requesting side, under monitorLock: which group watches which list.
struct MonitorRoster {
    MonitorWindow* windows;
    std::uint32_t* groupOf;    // parallel to windows
    std::uint32_t count;
    std::uint32_t capacity;
    std::uint32_t* members;    // per group
    std::uint32_t groupCapacity;
};

std::int32_t RosterGroupOf(const MonitorRoster* roster, MonitorWindow window);   // -1: not watched
// The first group with room for another watch; groupCount when every existing group is full.
std::uint32_t RosterChooseGroup(const MonitorRoster* roster, std::uint32_t groupCount);
bool RosterAdd(MonitorRoster* roster, const MonitorPlatform& platform, MonitorWindow window, std::uint32_t group);
void RosterRemove(MonitorRoster* roster, MonitorWindow window);
void ReleaseRoster(MonitorRoster* roster, const MonitorPlatform& platform);
