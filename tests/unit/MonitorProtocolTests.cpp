// The monitor's wait list, request hand-over and roster, with fake events.
#include "filelist/monitor/MonitorProtocol.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

// The threaded cases need std::thread, which the mingw-w64 win32 thread model lacks; the real
// monitor thread is exercised by the script tests under Wine.
#if !defined(_WIN32)
#define TOVEL_THREADED_TESTS 1
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace {

void UseHeap(MonitorPlatform* p)
{
    p->allocate = [](std::size_t size) { return std::calloc(1, size); };
    p->release = [](void* block) { std::free(block); };
}

constexpr MonitorHandle RequestEvent = 1000;
constexpr MonitorHandle AcknowledgeEvent = 1001;

MonitorGroup MakeGroup(std::int32_t* failed)
{
    MonitorGroup group{};
    group.requestEvent = RequestEvent;
    group.acknowledgeEvent = AcknowledgeEvent;
    group.failed = failed;
    return group;
}

// A single-threaded fake: waitAny replays a script of steps, each of which may act like the
// requesting side before answering.
struct ScriptedPlatform {
    std::vector<std::function<std::uint32_t(const MonitorHandle*, std::uint32_t)>> steps;
    std::size_t next = 0;
    std::vector<std::uint32_t> waitCounts;
    std::vector<MonitorHandle> closed;
    std::vector<MonitorWindow> posted;
    std::map<MonitorHandle, bool> eventSet;
    std::vector<MonitorHandle> failingRearm;
    bool acknowledge = true;   // waitOne's answer
    int allocations = 0;

    MonitorPlatform Platform()
    {
        MonitorPlatform p{};
        UseHeap(&p);
        p.waitAny = [](void* c, const MonitorHandle* handles, std::uint32_t count) {
            auto* self = static_cast<ScriptedPlatform*>(c);
            self->waitCounts.push_back(count);
            if (self->next >= self->steps.size())
                return WaitFailedResult;   // the script ran out: end the test by failing the wait
            return self->steps[self->next++](handles, count);
        };
        p.waitOne = [](void* c, MonitorHandle, std::uint32_t) {
            return static_cast<ScriptedPlatform*>(c)->acknowledge;
        };
        p.setEvent = [](void* c, MonitorHandle e) { static_cast<ScriptedPlatform*>(c)->eventSet[e] = true; };
        p.resetEvent = [](void* c, MonitorHandle e) { static_cast<ScriptedPlatform*>(c)->eventSet[e] = false; };
        p.closeWatch = [](void* c, MonitorHandle h) { static_cast<ScriptedPlatform*>(c)->closed.push_back(h); };
        p.rearmWatch = [](void* c, MonitorHandle h) {
            auto& failing = static_cast<ScriptedPlatform*>(c)->failingRearm;
            for (MonitorHandle f : failing)
                if (f == h)
                    return false;
            return true;
        };
        p.postChanged = [](void* c, MonitorWindow w) { static_cast<ScriptedPlatform*>(c)->posted.push_back(w); };
        p.context = this;
        return p;
    }
};

struct Request {
    MonitorWindow window;
    MonitorHandle watch;   // 0 = stop watching
};

std::vector<MonitorWindow> Windows(const WaitList& list)
{
    return std::vector<MonitorWindow>(list.windows + 1, list.windows + list.count);
}

std::vector<MonitorHandle> Handles(const WaitList& list)
{
    return std::vector<MonitorHandle>(list.handles + 1, list.handles + list.count);
}

TEST(WaitList, AppliesRequestsInOrder)
{
    struct Case {
        const char* name;
        std::vector<Request> requests;
        std::vector<MonitorWindow> windows;
        std::vector<MonitorHandle> handles;
        std::vector<MonitorHandle> closed;
    } cases[] = {
        {"append keeps first-added order", {{1, 11}, {2, 12}, {3, 13}}, {1, 2, 3}, {11, 12, 13}, {}},
        {"replace keeps the position and closes the old handle",
         {{1, 11}, {2, 12}, {3, 13}, {2, 22}},
         {1, 2, 3},
         {11, 22, 13},
         {12}},
        {"removing the first leaves the others in order", {{1, 11}, {2, 12}, {3, 13}, {1, 0}}, {2, 3}, {12, 13}, {11}},
        {"removing an unknown window changes nothing", {{1, 11}, {9, 0}}, {1}, {11}, {}},
        {"removed then watched again goes to the end", {{1, 11}, {2, 12}, {1, 0}, {1, 21}}, {2, 1}, {12, 21}, {11}},
    };
    for (const Case& c : cases) {
        ScriptedPlatform fake;
        MonitorPlatform platform = fake.Platform();
        WaitList list;
        ASSERT_TRUE(StartWaitList(&list, platform, RequestEvent));
        for (const Request& r : c.requests)
            ApplyWatchRequest(&list, platform, r.window, r.watch);
        EXPECT_EQ(list.handles[0], RequestEvent) << c.name;
        EXPECT_EQ(Windows(list), c.windows) << c.name;
        EXPECT_EQ(Handles(list), c.handles) << c.name;
        EXPECT_EQ(fake.closed, c.closed) << c.name;
        ReleaseWaitList(&list, platform);
    }
}

TEST(WaitList, GrowsByFiveAndReleaseClosesWhatIsLeft)
{
    ScriptedPlatform fake;
    MonitorPlatform platform = fake.Platform();
    WaitList list;
    ASSERT_TRUE(StartWaitList(&list, platform, RequestEvent));
    EXPECT_EQ(list.capacity, 5u);
    std::vector<std::uint32_t> capacities;
    for (MonitorWindow w = 1; w <= 12; ++w) {
        EXPECT_EQ(ApplyWatchRequest(&list, platform, w, 100 + w), WaitListChange::Added);
        capacities.push_back(list.capacity);
    }
    EXPECT_EQ(capacities, (std::vector<std::uint32_t>{5, 5, 5, 5, 10, 10, 10, 10, 10, 15, 15, 15}));
    EXPECT_EQ(list.count, 13u);
    EXPECT_EQ(list.windows[12], 12u);
    ReleaseWaitList(&list, platform);
    EXPECT_EQ(fake.closed.size(), 12u);
}

TEST(WaitList, AppendWithoutMemoryClosesTheNewHandle)
{
    ScriptedPlatform fake;
    MonitorPlatform platform = fake.Platform();
    WaitList list;
    ASSERT_TRUE(StartWaitList(&list, platform, RequestEvent));
    for (MonitorWindow w = 1; w <= 4; ++w)
        ApplyWatchRequest(&list, platform, w, 100 + w);
    platform.allocate = [](std::size_t) -> void* { return nullptr; };
    EXPECT_EQ(ApplyWatchRequest(&list, platform, 5, 105), WaitListChange::NoMemory);
    EXPECT_EQ(list.count, 5u);
    EXPECT_EQ(fake.closed, (std::vector<MonitorHandle>{105}));
    ReleaseWaitList(&list, fake.Platform());
}

struct LoopFixture : ::testing::Test {
    ScriptedPlatform fake;
    MonitorPlatform platform{};
    std::int32_t failed = 0;
    MonitorGroup group{};

    void SetUp() override
    {
        platform = fake.Platform();
        group = MakeGroup(&failed);
        ASSERT_TRUE(StartWaitList(&group.waitList, platform, RequestEvent));
    }
    void TearDown() override { ReleaseWaitList(&group.waitList, platform); }

    // The requesting side's writes, then the wait returns for the request event.
    void Requests(MonitorWindow window, MonitorHandle watch, bool stop = false)
    {
        fake.steps.push_back([this, window, watch, stop](const MonitorHandle*, std::uint32_t) {
            group.requestWindow = window;
            group.requestHandle = watch;
            group.requestStop = stop ? 1 : 0;
            fake.eventSet[AcknowledgeEvent] = false;
            fake.eventSet[RequestEvent] = true;
            return 0u;
        });
    }
    void Returns(std::uint32_t result)
    {
        fake.steps.push_back([result](const MonitorHandle*, std::uint32_t) { return result; });
    }
    void Stops() { Requests(0, 0, true); }
};

TEST_F(LoopFixture, ChangesPostToTheirListAndRequestsAreAcknowledged)
{
    Requests(1, 11);
    Requests(2, 12);
    Requests(3, 13);
    Returns(2);   // the folder of window 2
    Requests(1, 0);
    Returns(1);      // now window 2 sits at entry 1
    Returns(2);      // and window 3 at entry 2
    Returns(0x80);   // an abandoned wait is passed over
    Stops();
    RunMonitorLoop(&group, platform);

    EXPECT_EQ(fake.posted, (std::vector<MonitorWindow>{2, 2, 3}));
    EXPECT_EQ(Windows(group.waitList), (std::vector<MonitorWindow>{2, 3}));
    EXPECT_EQ(fake.waitCounts, (std::vector<std::uint32_t>{1, 2, 3, 4, 4, 3, 3, 3, 3}));
    EXPECT_EQ(failed, 0);
    // The stop request is left unacknowledged for the caller to answer.
    EXPECT_TRUE(fake.eventSet[RequestEvent]);
    EXPECT_FALSE(fake.eventSet[AcknowledgeEvent]);
}

TEST_F(LoopFixture, AcknowledgesAfterResettingTheRequest)
{
    std::vector<bool> seen;
    Requests(1, 11);
    fake.steps.push_back([this, &seen](const MonitorHandle*, std::uint32_t) {
        seen = {fake.eventSet[RequestEvent], fake.eventSet[AcknowledgeEvent]};
        return WaitOtherResult;
    });
    Stops();
    RunMonitorLoop(&group, platform);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(LoopFixture, AHandleThatCannotBeRearmedIsDroppedWithoutClosing)
{
    fake.failingRearm = {12};
    Requests(1, 11);
    Requests(2, 12);
    Requests(3, 13);
    Returns(2);
    Returns(2);   // window 3 moved down into entry 2
    Stops();
    RunMonitorLoop(&group, platform);
    EXPECT_EQ(fake.posted, (std::vector<MonitorWindow>{2, 3}));
    EXPECT_EQ(Windows(group.waitList), (std::vector<MonitorWindow>{1, 3}));
    EXPECT_TRUE(fake.closed.empty());
}

TEST_F(LoopFixture, AfterAFailedWaitOnlyRequestsAreTakenAndNothingIsPosted)
{
    Requests(1, 11);
    Requests(2, 12);
    Returns(WaitFailedResult);
    Requests(3, 13);   // a late request: its handle is closed and it is still acknowledged
    Stops();
    RunMonitorLoop(&group, platform);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(fake.waitCounts, (std::vector<std::uint32_t>{1, 2, 3, 1, 1}));
    EXPECT_EQ(fake.closed, (std::vector<MonitorHandle>{13}));
    EXPECT_TRUE(fake.posted.empty());
    EXPECT_EQ(Windows(group.waitList), (std::vector<MonitorWindow>{1, 2}));   // closed at release
}

TEST_F(LoopFixture, AChangeSeenAfterAnotherThreadFailedIsNotPosted)
{
    Requests(1, 11);
    fake.steps.push_back([this](const MonitorHandle*, std::uint32_t) {
        SetMonitorFailed(&failed);   // another group's thread, or a timed-out requester
        return 1u;
    });
    Stops();
    RunMonitorLoop(&group, platform);
    EXPECT_TRUE(fake.posted.empty());
    EXPECT_EQ(fake.waitCounts, (std::vector<std::uint32_t>{1, 2, 1}));
}

TEST_F(LoopFixture, AFailingRequestWaitEndsTheLoop)
{
    SetMonitorFailed(&failed);
    Returns(WaitFailedResult);
    RunMonitorLoop(&group, platform);   // returns instead of spinning
    EXPECT_EQ(fake.waitCounts, (std::vector<std::uint32_t>{1}));
}

TEST(SendMonitorRequest, WritesTheBlockThenSignalsAndReportsATimeOutWithinItsBound)
{
    for (bool acknowledged : {true, false}) {
        ScriptedPlatform fake;
        std::uint32_t bound = 0;
        fake.acknowledge = acknowledged;
        fake.eventSet[AcknowledgeEvent] = true;
        MonitorPlatform platform = fake.Platform();
        struct Context {
            ScriptedPlatform* fake;
            std::uint32_t* bound;
        } context{&fake, &bound};
        platform.context = &context;
        platform.setEvent = [](void* c, MonitorHandle e) { static_cast<Context*>(c)->fake->eventSet[e] = true; };
        platform.resetEvent = [](void* c, MonitorHandle e) { static_cast<Context*>(c)->fake->eventSet[e] = false; };
        platform.waitOne = [](void* c, MonitorHandle, std::uint32_t ms) {
            *static_cast<Context*>(c)->bound = ms;
            return static_cast<Context*>(c)->fake->acknowledge;
        };
        std::int32_t failed = 0;
        MonitorGroup group = MakeGroup(&failed);
        EXPECT_EQ(SendMonitorRequest(&group, platform, 7, 77, false), acknowledged);
        EXPECT_LE(bound, 50u);   // a frame: the page is never held longer for one request
        EXPECT_EQ(group.requestWindow, 7u);
        EXPECT_EQ(group.requestHandle, 77u);
        EXPECT_EQ(group.requestStop, 0);
        EXPECT_TRUE(fake.eventSet[RequestEvent]);
        EXPECT_FALSE(fake.eventSet[AcknowledgeEvent]);   // reset before the request was signalled
        EXPECT_EQ(failed, 0);   // a late thread is the requester's to abandon, not the monitor's end
    }
}

#if TOVEL_THREADED_TESTS
// Two real threads, events made of a mutex and condition variables. Change handles are events too.
class ThreadedEvents {
public:
    MonitorPlatform Platform()
    {
        MonitorPlatform p{};
        UseHeap(&p);
        p.waitAny = [](void* c, const MonitorHandle* handles, std::uint32_t count) {
            auto* self = static_cast<ThreadedEvents*>(c);
            std::unique_lock<std::mutex> lock(self->mutex);
            for (;;) {
                for (std::uint32_t i = 0; i < count; ++i)
                    if (self->set[handles[i]])
                        return i;
                self->changed.wait(lock);
            }
        };
        p.waitOne = [](void* c, MonitorHandle event, std::uint32_t) {
            auto* self = static_cast<ThreadedEvents*>(c);
            std::unique_lock<std::mutex> lock(self->mutex);
            return self->changed.wait_for(lock, std::chrono::milliseconds(self->timeoutMs),
                                          [&] { return self->set[event]; });
        };
        p.setEvent = [](void* c, MonitorHandle e) { static_cast<ThreadedEvents*>(c)->Set(e, true); };
        p.resetEvent = [](void* c, MonitorHandle e) { static_cast<ThreadedEvents*>(c)->Set(e, false); };
        p.closeWatch = [](void*, MonitorHandle) {};
        p.rearmWatch = [](void* c, MonitorHandle h) {
            static_cast<ThreadedEvents*>(c)->Set(h, false);
            return true;
        };
        p.postChanged = [](void* c, MonitorWindow w) {
            auto* self = static_cast<ThreadedEvents*>(c);
            std::lock_guard<std::mutex> lock(self->mutex);
            self->posted.push_back(w);
            self->changed.notify_all();
        };
        p.context = this;
        return p;
    }
    void Set(MonitorHandle e, bool value)
    {
        std::lock_guard<std::mutex> lock(mutex);
        set[e] = value;
        changed.notify_all();
    }
    std::vector<MonitorWindow> WaitForPosts(std::size_t n)
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(5), [&] { return posted.size() >= n; });
        return posted;
    }
    int timeoutMs = 5000;

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::map<MonitorHandle, bool> set;
    std::vector<MonitorWindow> posted;
};

TEST(MonitorThread, RequestsAndChangesCrossBetweenThreads)
{
    ThreadedEvents events;
    MonitorPlatform platform = events.Platform();
    std::int32_t failed = 0;
    MonitorGroup group = MakeGroup(&failed);
    ASSERT_TRUE(StartWaitList(&group.waitList, platform, RequestEvent));
    std::thread monitor([&] { RunMonitorLoop(&group, platform); });

    for (MonitorWindow w = 1; w <= 3; ++w)
        ASSERT_TRUE(SendMonitorRequest(&group, platform, w, 100 + w, false));
    events.Set(102, true);
    EXPECT_EQ(events.WaitForPosts(1), (std::vector<MonitorWindow>{2}));
    ASSERT_TRUE(SendMonitorRequest(&group, platform, 1, 0, false));
    events.Set(103, true);
    EXPECT_EQ(events.WaitForPosts(2), (std::vector<MonitorWindow>{2, 3}));
    events.Set(101, true);   // window 1 is no longer watched: nothing comes of it
    events.timeoutMs = 50;
    EXPECT_FALSE(SendMonitorRequest(&group, platform, 0, 0, true));   // the stop is not acknowledged
    monitor.join();
    EXPECT_EQ(events.WaitForPosts(2), (std::vector<MonitorWindow>{2, 3}));
    EXPECT_EQ(Windows(group.waitList), (std::vector<MonitorWindow>{2, 3}));
    ReleaseWaitList(&group.waitList, platform);
}

TEST(MonitorThread, AnAbandonedGroupsThreadLeavesAtItsNextWake)
{
    ThreadedEvents events;
    MonitorPlatform platform = events.Platform();
    std::int32_t failed = 0;
    MonitorGroup group = MakeGroup(&failed);
    ASSERT_TRUE(StartWaitList(&group.waitList, platform, RequestEvent));
    std::thread monitor([&] { RunMonitorLoop(&group, platform); });
    ASSERT_TRUE(SendMonitorRequest(&group, platform, 1, 101, false));
    AbandonGroup(&group);
    events.Set(101, true);   // a change wakes it: it leaves without posting
    monitor.join();
    EXPECT_EQ(MonitorFailed(&failed), 0);
    EXPECT_EQ(events.WaitForPosts(0), (std::vector<MonitorWindow>{}));
    ReleaseWaitList(&group.waitList, platform);
}
#endif

TEST(MonitorRoster, SpreadsListsOverGroupsOfSixtyThree)
{
    ScriptedPlatform fake;
    MonitorPlatform platform = fake.Platform();
    MonitorRoster roster{};
    std::uint32_t groupCount = 0;
    std::vector<std::uint32_t> placed;
    for (MonitorWindow w = 1; w <= 130; ++w) {
        std::uint32_t g = RosterChooseGroup(&roster, groupCount);
        if (g == groupCount)
            ++groupCount;
        ASSERT_TRUE(RosterAdd(&roster, platform, w, g));
        placed.push_back(g);
    }
    EXPECT_EQ(groupCount, 3u);
    EXPECT_EQ(placed[62], 0u);
    EXPECT_EQ(placed[63], 1u);
    EXPECT_EQ(placed[126], 2u);
    EXPECT_EQ(RosterGroupOf(&roster, 64), 1);
    EXPECT_EQ(RosterGroupOf(&roster, 999), -1);

    // Adding a known window again changes nothing; a dropped window frees its group's place.
    ASSERT_TRUE(RosterAdd(&roster, platform, 5, 2));
    EXPECT_EQ(RosterGroupOf(&roster, 5), 0);
    RosterRemove(&roster, 5);
    EXPECT_EQ(RosterGroupOf(&roster, 5), -1);
    EXPECT_EQ(RosterChooseGroup(&roster, groupCount), 0u);
    ASSERT_TRUE(RosterAdd(&roster, platform, 500, 0));
    EXPECT_EQ(RosterChooseGroup(&roster, groupCount), 2u);
    EXPECT_EQ(roster.members[0], 63u);
    EXPECT_EQ(roster.members[1], 63u);
    EXPECT_EQ(roster.members[2], 4u);
    ReleaseRoster(&roster, platform);
}

}   // namespace
