// The folder-change monitor's request protocol, free of the platform: the wait list of one
// monitor thread, the hand-over of a request between the user-interface thread and that
// thread, the pacing of change posts and the renewal of idle watches, and the roster that
// spreads watched lists over several threads (one wait takes at most 64 handles). Handles and
// windows are opaque integers; waiting, signalling, the clock and the change handles come
// through MonitorPlatform, so that tests run the protocol with fake events and a fake clock.
#pragma once
#include <cstddef>
#include <cstdint>
#include "filelist/FileListTypes.h"

using MonitorHandle = std::uintptr_t;   // an event or change-notification handle; 0 = none
using MonitorWindow = std::uintptr_t;

constexpr std::uint32_t WaitListStep = 5;
constexpr std::uint32_t MaxWaitEntries = 64;                    // the platform's limit for one wait
constexpr std::uint32_t WatchesPerGroup = MaxWaitEntries - 1;   // entry 0 is the request event
constexpr std::uint32_t RequestBound = 50;   // ms the requesting side waits for a thread to take a request
constexpr std::uint32_t WaitFailedResult = 0xFFFFFFFFu;
constexpr std::uint32_t WaitOtherResult = 0xFFFFFFFEu;   // abandoned waits and the rest
constexpr std::uint32_t WaitTimeoutResult = 0xFFFFFFFDu;
constexpr std::uint32_t RenewInterval = 1000;     // ms between two renewals of the idle watches
constexpr std::uint32_t RenewRoundBudget = 20;    // ms a round may spend before it leaves the rest to the next
constexpr std::uint32_t OpenWatchLimit = 1000;    // ms: a folder whose watch takes longer is watched no more
constexpr std::uint32_t MinRefreshPause = 250;    // ms
constexpr std::uint32_t RefreshPauseFactor = 4;   // the pause after a refresh, in refresh times

// How long a list stays unposted after a refresh that took refreshMs: the refreshes of a
// continuing stream of changes then take at most a fifth of the user-interface thread.
constexpr std::uint32_t RefreshPause(std::uint32_t refreshMs)
{
    return refreshMs > MinRefreshPause / RefreshPauseFactor ? refreshMs * RefreshPauseFactor : MinRefreshPause;
}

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
    // Timing, optional: without now and waitAnyFor every change is posted at once and no
    // watch is renewed.
    std::uint32_t (*now)(void* context);   // milliseconds; wraps
    // As waitAny, or WaitTimeoutResult after that many milliseconds.
    std::uint32_t (*waitAnyFor)(void* context, const MonitorHandle* handles, std::uint32_t count,
                                std::uint32_t milliseconds);
    // Renewal, optional: a new watch of the folder (0 when it cannot be opened, for example
    // because the folder is gone), and the folder's last-write stamp (0 when unknown).
    MonitorHandle (*openWatch)(void* context, const char* folder);
    std::uint64_t (*folderStamp)(void* context, const char* folder);
    // Optional: whether idle watches of the folder are renewed (without it, all are); a line
    // for the trace channel; what the thread sets up for itself before its first wait.
    bool (*renews)(void* context, const char* folder);
    void (*trace)(void* context, const char* line);
    void (*prepareThread)(void* context);
};

// What the thread keeps of one watched list besides its handle and window.
struct WatchEntry {
    char folder[PathBufferSize];   // for renewals; empty: never renewed
    std::uint64_t stamp;           // the folder's stamp when the watch began
    std::uint32_t quietUntil;      // while paused: no post before this time
    bool paused;
    bool pending;   // a change waits for the pause to end
    bool oneShot;   // the handle is closed at its first change
    bool active;    // a change or a new handle since the last renewal round
    bool renew;     // idle watches of the folder are renewed
    bool givenUp;   // its watch took too long to open: the folder is watched no more
};

// Owned by one monitor thread. Entry 0 of handles is the request event; entries 1 and up are
// the watched folders' handles, windows[i] the list that handle i watches and entries[i] the
// rest. A one-shot watch that has fired keeps its entry with handle 0 until it is watched anew.
struct WaitList {
    MonitorHandle* handles;
    MonitorWindow* windows;
    std::uint32_t count;      // entries in use, the request event included
    std::uint32_t capacity;   // grows by WaitListStep
    WatchEntry* entries;
    std::uint32_t renewFrom;   // the entry the next renewal round starts at
};

enum class WaitListChange { Replaced, Removed, Added, Unchanged, NoMemory };

bool StartWaitList(WaitList* list, const MonitorPlatform& platform, MonitorHandle requestEvent);
void ReleaseWaitList(WaitList* list, const MonitorPlatform& platform);   // closes the watches left
// A request for a window: a handle replaces its entry's handle (closing the old one) or is
// appended; no handle removes the entry. Without memory for an append the handle is closed.
WaitListChange ApplyWatchRequest(WaitList* list, const MonitorPlatform& platform, MonitorWindow window,
                                 MonitorHandle watch);
void RemoveWaitEntry(WaitList* list, std::uint32_t index);   // later entries move down; no close

enum class MonitorRequestKind : std::int32_t {
    Watch,       // requestHandle watches the window's folder continuously; 0 = stop watching it
    WatchOnce,   // the same, closed at the first change (the list's refill watches anew), renewed
                 // while idle; with no handle the thread opens requestFolder itself and then
                 // acknowledges; when that fails, or with no folder, it opens the folder watched
                 // before again, if any
    Pause,       // the window was refreshed: no post for it during requestPauseMs
};

// The request block of one monitor thread. The request fields are written by a requester
// holding monitorLock before it sets requestEvent, and read by the thread before it sets
// acknowledgeEvent. A requester whose request is not taken within RequestBound abandons the
// group: from then on the thread owns it alone and leaves as soon as its current call returns.
struct MonitorGroup {
    MonitorHandle requestEvent;       // manual reset
    MonitorHandle acknowledgeEvent;   // manual reset
    MonitorWindow requestWindow;
    MonitorHandle requestHandle;
    std::int32_t requestStop;
    std::int32_t* failed;   // the module-wide monitorFailed, shared by all groups
    WaitList waitList;
    MonitorRequestKind requestKind;
    char requestFolder[PathBufferSize];   // WatchOnce: the folder, or empty
    std::uint32_t requestPauseMs;         // Pause
    std::int32_t requestPending;          // Pause: a change for the window was taken off the queue
    std::int32_t abandoned;               // set once by the requesting side
    MonitorWindow openingWindow;          // the list whose watch the thread is opening, or 0
    std::int32_t exitState;               // ThreadExitState: who holds the module when the thread ends
};

// A thread holds no reference to the module while it serves; one that is abandoned is handed one
// by the requesting side, which runs inside a call of the host and so cannot be the last holder.
// The thread learns at its end which way to leave. Both sides change the state once, atomically.
enum ThreadExitState : std::int32_t { ThreadServing, ThreadLeaving, ThreadHoldsModule };
// Requesting side, holding a reference of its own to give: true when the thread now owns it;
// false when the thread is already on its way out without one (the caller keeps its reference).
bool HandOverModule(MonitorGroup* group);
// Thread side, once it has released everything it owns: true when it was handed a reference
// (it leaves by giving it back as it exits), false when it leaves holding none.
bool LeavesHoldingModule(MonitorGroup* group);
bool StopRequested(const MonitorGroup* group);
void RequestStop(MonitorGroup* group);

std::int32_t MonitorFailed(const std::int32_t* failed);
void SetMonitorFailed(std::int32_t* failed);
bool GroupAbandoned(const MonitorGroup* group);
void AbandonGroup(MonitorGroup* group);
MonitorWindow OpeningWindow(const MonitorGroup* group);

// Requesting side. True when the thread took the request within RequestBound; false leaves the
// group to be abandoned.
bool SendMonitorRequest(MonitorGroup* group, const MonitorPlatform& platform, MonitorWindow window, MonitorHandle watch,
                        bool stop);
bool SendWatchOnceRequest(MonitorGroup* group, const MonitorPlatform& platform, MonitorWindow window,
                          MonitorHandle watch, const char* folder);
bool SendPauseRequest(MonitorGroup* group, const MonitorPlatform& platform, MonitorWindow window,
                      std::uint32_t milliseconds, bool pending);
// Thread side: serves requests and changes until a stop request, which it leaves unacknowledged
// for the caller, or until the group is abandoned. A request is acknowledged once its file-system
// calls are done, so that a requester that gets its acknowledgement in time knows the thread is in
// no call that could outlast the module; a renewal round ends at a stop request. Once the monitor has failed it watches nothing and only takes requests (closing
// their handles) so that the stop request still gets through.
void RunMonitorLoop(MonitorGroup* group, const MonitorPlatform& platform);

// Requesting side, under monitorLock: which group watches which list.
struct MonitorRoster {
    MonitorWindow* windows;
    std::uint32_t* groupOf;   // parallel to windows
    std::uint32_t count;
    std::uint32_t capacity;
    std::uint32_t* members;   // per group
    std::uint32_t groupCapacity;
};

std::int32_t RosterGroupOf(const MonitorRoster* roster, MonitorWindow window);   // -1: not watched
// The first group with room for another watch; groupCount when every existing group is full.
std::uint32_t RosterChooseGroup(const MonitorRoster* roster, std::uint32_t groupCount);
bool RosterAdd(MonitorRoster* roster, const MonitorPlatform& platform, MonitorWindow window, std::uint32_t group);
void RosterRemove(MonitorRoster* roster, MonitorWindow window);
// Takes every list of the group off the roster; stores up to `room` of them in windows and
// returns how many were taken.
std::uint32_t RosterRemoveGroup(MonitorRoster* roster, std::uint32_t group, MonitorWindow* windows, std::uint32_t room);
void ReleaseRoster(MonitorRoster* roster, const MonitorPlatform& platform);
