// The monitor loop with a clock: one-shot watches, the pause after a refresh, and the renewal
// of idle watches, on fake events and a fake clock.
#include "filelist/monitor/MonitorProtocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr MonitorHandle RequestEvent = 1000;
constexpr MonitorHandle AcknowledgeEvent = 1001;
constexpr std::uint32_t Forever = 0xFFFFFFFFu;   // the time-out of a wait without one

struct Post {
    MonitorWindow window;
    std::uint32_t at;
    bool operator==(const Post& other) const { return window == other.window && at == other.at; }
};

void PrintTo(const Post& p, std::ostream* out)
{
    *out << "{" << p.window << " at " << p.at << "}";
}

// waitAny and waitAnyFor hand each wait to the next step (or to `otherwise` once the steps
// are used up); a step may move the clock and act like the requesting side. A zero-time wait on
// one watch, the renewal's look at a handle, is answered from `signalled` instead.
struct ClockedPlatform {
    using Step = std::function<std::uint32_t(const MonitorHandle*, std::uint32_t, std::uint32_t)>;
    std::uint32_t clock = 0;
    std::vector<Step> steps;
    std::size_t next = 0;
    Step otherwise;
    std::vector<std::vector<MonitorHandle>> waits;   // the handles of each wait, the request event left out
    std::vector<Post> posts;
    std::vector<std::string> calls;                             // closes and opens, in order
    std::map<std::string, MonitorHandle> openable;              // what openWatch gives for a folder; absent: 0
    std::map<std::string, std::vector<std::uint64_t>> stamps;   // successive stamps of a folder
    std::set<MonitorHandle> signalled;
    std::map<std::string, std::uint32_t> openTakes;   // ms an opening of the folder moves the clock
    std::uint32_t stampTakes = 0;                     // ms each stamp moves the clock
    std::set<std::string> notRenewed;                 // folders the platform does not renew
    std::vector<std::string> traces;
    std::size_t waitsWhenPrepared = Forever;
    std::vector<std::size_t> acknowledgedAfter;       // calls made before each acknowledgement
    std::function<void(const std::string&)> onOpen;   // runs in each opening
    MonitorGroup* group = nullptr;

    MonitorPlatform Platform()
    {
        MonitorPlatform p{};
        p.allocate = [](std::size_t size) { return std::calloc(1, size); };
        p.release = [](void* block) { std::free(block); };
        p.waitAny = [](void* c, const MonitorHandle* h, std::uint32_t n) { return Self(c)->Wait(h, n, Forever); };
        p.waitAnyFor = [](void* c, const MonitorHandle* h, std::uint32_t n, std::uint32_t ms) {
            ClockedPlatform* self = Self(c);
            if (n == 1 && ms == 0 && h[0] != RequestEvent)
                return self->signalled.count(h[0]) ? 0u : WaitTimeoutResult;
            return self->Wait(h, n, ms);
        };
        p.waitOne = [](void*, MonitorHandle, std::uint32_t) { return true; };
        p.setEvent = [](void* c, MonitorHandle e) {
            if (e == AcknowledgeEvent)
                Self(c)->acknowledgedAfter.push_back(Self(c)->calls.size());
        };
        p.resetEvent = [](void*, MonitorHandle) {};
        p.closeWatch = [](void* c, MonitorHandle h) { Self(c)->calls.push_back("close " + std::to_string(h)); };
        p.rearmWatch = [](void*, MonitorHandle) { return true; };
        p.postChanged = [](void* c, MonitorWindow w) { Self(c)->posts.push_back({w, Self(c)->clock}); };
        p.now = [](void* c) { return Self(c)->clock; };
        p.openWatch = [](void* c, const char* folder) {
            ClockedPlatform* self = Self(c);
            auto found = self->openable.find(folder);
            MonitorHandle h = found == self->openable.end() ? 0 : found->second;
            self->calls.push_back("open " + std::string(folder) + " " + std::to_string(h));
            if (self->onOpen)
                self->onOpen(folder);
            self->clock += self->openTakes[folder];
            if (found != self->openable.end())
                found->second += 100;   // the next opening gives another handle
            return h;
        };
        p.folderStamp = [](void* c, const char* folder) -> std::uint64_t {
            Self(c)->clock += Self(c)->stampTakes;
            auto& values = Self(c)->stamps[folder];
            if (values.empty())
                return 1;
            std::uint64_t value = values.front();
            if (values.size() > 1)
                values.erase(values.begin());
            return value;
        };
        p.renews = [](void* c, const char* folder) { return Self(c)->notRenewed.count(folder) == 0; };
        p.trace = [](void* c, const char* line) { Self(c)->traces.push_back(line); };
        p.prepareThread = [](void* c) { Self(c)->waitsWhenPrepared = Self(c)->waits.size(); };
        p.context = this;
        return p;
    }

    static ClockedPlatform* Self(void* c) { return static_cast<ClockedPlatform*>(c); }

    std::uint32_t Wait(const MonitorHandle* handles, std::uint32_t count, std::uint32_t timeout)
    {
        waits.emplace_back(handles + 1, handles + count);
        if (next < steps.size())
            return steps[next++](handles, count, timeout);
        if (otherwise)
            return otherwise(handles, count, timeout);
        ADD_FAILURE() << "the steps ran out";
        return WaitFailedResult;
    }

    // --- steps

    void Request(MonitorRequestKind kind, MonitorWindow window, MonitorHandle watch, const char* folder,
                 std::uint32_t pauseMs = 0, bool pending = false, bool stop = false)
    {
        steps.push_back([=](const MonitorHandle*, std::uint32_t, std::uint32_t) {
            group->requestKind = kind;
            group->requestWindow = window;
            group->requestHandle = watch;
            std::snprintf(group->requestFolder, sizeof group->requestFolder, "%s", folder ? folder : "");
            group->requestPauseMs = pauseMs;
            group->requestPending = pending ? 1 : 0;
            group->requestStop = stop ? 1 : 0;
            return 0u;
        });
    }
    void WatchOnce(MonitorWindow window, MonitorHandle watch, const char* folder)
    {
        Request(MonitorRequestKind::WatchOnce, window, watch, folder);
    }
    void Pause(MonitorWindow window, std::uint32_t ms, bool pending = false)
    {
        Request(MonitorRequestKind::Pause, window, 0, nullptr, ms, pending);
    }
    void Stop() { Request(MonitorRequestKind::Watch, 0, 0, nullptr, 0, false, true); }
    // The clock moves to `at`, which must come before the wait's time-out, and the handle fires.
    void Change(MonitorHandle watch, std::uint32_t at)
    {
        steps.push_back([=](const MonitorHandle* handles, std::uint32_t count, std::uint32_t timeout) {
            EXPECT_TRUE(timeout == Forever || at <= clock + timeout) << "change at " << at << " after the time-out";
            clock = at;
            for (std::uint32_t i = 1; i < count; ++i)
                if (handles[i] == watch)
                    return i;
            ADD_FAILURE() << "handle " << watch << " is not waited on at " << at;
            return WaitOtherResult;
        });
    }
    // The wait times out, which it must do by `before`.
    void TimesOut(std::uint32_t before = Forever)
    {
        steps.push_back([=](const MonitorHandle*, std::uint32_t, std::uint32_t timeout) {
            EXPECT_NE(timeout, Forever) << "a time-out was expected";
            if (timeout == Forever)
                return WaitFailedResult;
            clock += timeout;
            EXPECT_LE(clock, before);
            return WaitTimeoutResult;
        });
    }
    // The clock moves to `time`; the wait returns with nothing to do.
    void At(std::uint32_t time)
    {
        steps.push_back([=](const MonitorHandle*, std::uint32_t, std::uint32_t) {
            clock = time;
            return WaitOtherResult;
        });
    }
};

struct PacingFixture : ::testing::Test {
    ClockedPlatform fake;
    MonitorPlatform platform{};
    std::int32_t failed = 0;
    MonitorGroup group{};

    void SetUp() override
    {
        platform = fake.Platform();
        group.requestEvent = RequestEvent;
        group.acknowledgeEvent = AcknowledgeEvent;
        group.failed = &failed;
        fake.group = &group;
        ASSERT_TRUE(StartWaitList(&group.waitList, platform, RequestEvent));
    }
    void TearDown() override { ReleaseWaitList(&group.waitList, platform); }
    void Run()
    {
        fake.Stop();
        RunMonitorLoop(&group, platform);
    }
};

TEST_F(PacingFixture, AOneShotWatchLetsGoAtItsFirstChangeUntilWatchedAnew)
{
    fake.WatchOnce(1, 11, "C:\\A\\");
    fake.WatchOnce(2, 12, "C:\\B\\");
    fake.Change(11, 10);
    fake.Change(12, 20);   // now the only watch waited on
    fake.WatchOnce(1, 21, "C:\\A\\");
    fake.Change(21, 30);
    Run();
    EXPECT_EQ(fake.posts, (std::vector<Post>{{1, 10}, {2, 20}, {1, 30}}));
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"close 11", "close 12", "close 21"}));
    using Handles = std::vector<MonitorHandle>;
    EXPECT_EQ(fake.waits, (std::vector<Handles>{{}, {11}, {11, 12}, {12}, {}, {21}, {}}));
    EXPECT_EQ(failed, 0);
}

TEST_F(PacingFixture, ChangesDuringAPauseArePostedOnceWhenItEnds)
{
    fake.WatchOnce(1, 11, "C:\\A\\");
    fake.Pause(1, 250);   // at 0: a refresh just ended
    fake.Change(11, 10);
    fake.TimesOut(250);                 // posted at 250
    fake.WatchOnce(1, 12, "C:\\A\\");   // the refill
    fake.Pause(1, 250);
    fake.Change(12, 300);
    fake.WatchOnce(1, 13, "C:\\A\\");   // a fill meanwhile (SetPath, say) lists the change
    fake.At(600);                       // the pause is over: nothing is owed
    fake.Pause(1, 100, true);           // a refresh that took a change message off the queue
    fake.TimesOut(700);
    fake.WatchOnce(1, 14, "C:\\A\\");
    fake.Change(14, 900);   // after the pause: at once
    Run();
    EXPECT_EQ(fake.posts, (std::vector<Post>{{1, 250}, {1, 700}, {1, 900}}));
}

// A list whose refill takes fillMs and then asks for RefreshPause, under a stream of changes
// every 20 ms for two seconds. Change messages queued during a fill are taken off the queue at
// its end and owed (pending). The list is refilled about once per pause, never sooner, and a
// refill starts after the last change, so the list ends showing it.
TEST(MonitorPacing, AStreamIsRefilledOncePerPauseAndTheLastChangeIsListed)
{
    constexpr std::uint32_t StreamEnd = 2000, Period = 20;
    for (std::uint32_t fillMs : {5u, 100u}) {
        SCOPED_TRACE(fillMs);
        ClockedPlatform sim;
        std::int32_t failed = 0;
        MonitorGroup g{};
        g.requestEvent = RequestEvent;
        g.acknowledgeEvent = AcknowledgeEvent;
        g.failed = &failed;
        sim.group = &g;
        MonitorPlatform p = sim.Platform();
        p.openWatch = nullptr;   // no renewals here
        ASSERT_TRUE(StartWaitList(&g.waitList, p, RequestEvent));
        auto request = [&](MonitorRequestKind kind, MonitorHandle watch, std::uint32_t pauseMs, bool pending) {
            g.requestKind = kind;
            g.requestWindow = 1;
            g.requestHandle = watch;
            std::snprintf(g.requestFolder, sizeof g.requestFolder, "C:\\A\\");
            g.requestPauseMs = pauseMs;
            g.requestPending = pending ? 1 : 0;
            g.requestStop = 0;
            return 0u;
        };
        std::vector<std::uint32_t> refills;   // when each refill watched anew
        MonitorHandle current = 11;
        std::size_t served = 0;   // posts the list has taken
        bool filling = false;
        std::uint32_t fillEnd = 0;
        sim.WatchOnce(1, current, "C:\\A\\");
        sim.otherwise = [&](const MonitorHandle* handles, std::uint32_t count, std::uint32_t timeout) {
            std::uint32_t tick = (sim.clock / Period + 1) * Period;
            bool watched = count > 1 && handles[count - 1] == current;
            if (filling) {
                if (watched && tick <= StreamEnd && tick <= fillEnd) {
                    sim.clock = tick;
                    return count - 1;
                }
                sim.clock = fillEnd;
                filling = false;
                bool owed = sim.posts.size() > served;
                served = sim.posts.size();
                return request(MonitorRequestKind::Pause, 0, RefreshPause(fillMs), owed);
            }
            if (served < sim.posts.size()) {
                sim.clock = std::max(sim.clock, sim.posts.back().at) + 1;
                served = sim.posts.size();
                refills.push_back(sim.clock);
                filling = true;
                fillEnd = sim.clock + fillMs;
                return request(MonitorRequestKind::WatchOnce, ++current, 0, false);
            }
            std::uint32_t wake = timeout == Forever ? Forever : sim.clock + timeout;
            if (watched && tick <= StreamEnd && tick < wake) {
                sim.clock = tick;
                return count - 1;
            }
            if (wake == Forever || sim.clock > StreamEnd + 5000) {
                g.requestStop = 1;
                return 0u;
            }
            sim.clock = wake;
            return WaitTimeoutResult;
        };
        RunMonitorLoop(&g, p);
        std::uint32_t cycle = fillMs + RefreshPause(fillMs);
        EXPECT_LE(refills.size(), StreamEnd / cycle + 2);
        EXPECT_GE(refills.size(), StreamEnd / (cycle + 2 * Period));
        ASSERT_FALSE(refills.empty());
        EXPECT_GE(refills.back(), StreamEnd);   // the last change is listed
        EXPECT_LE(refills.back(), StreamEnd + cycle + 1);
        for (std::size_t i = 1; i < refills.size(); ++i)
            EXPECT_GE(refills[i] - refills[i - 1], cycle) << "refill " << i;
        ReleaseWaitList(&g.waitList, p);
    }
}

TEST_F(PacingFixture, IdleWatchesAreReopenedAndAFolderGoneOrChangedMeanwhileIsReported)
{
    fake.openable = {{"C:\\A\\", 31}, {"C:\\S\\", 34}, {"C:\\F\\", 35}};
    fake.stamps["C:\\S\\"] = {7, 7, 8};   // changed between the close and the reopening
    fake.stamps["C:\\L\\"] = {5, 6};      // changed, its signal not yet come
    fake.WatchOnce(1, 11, "C:\\A\\");
    fake.WatchOnce(2, 12, "C:\\Gone\\");
    fake.WatchOnce(3, 13, "C:\\A\\");   // a second list on the same folder
    fake.WatchOnce(4, 14, "C:\\S\\");
    fake.WatchOnce(5, 15, "C:\\F\\");
    fake.WatchOnce(6, 16, "C:\\L\\");
    fake.At(1000);   // the first round finds every watch new: none is reopened
    fake.At(1500);
    fake.WatchOnce(5, 25, "C:\\F\\");   // watched anew since: left to the next round
    fake.TimesOut(2000);
    Run();
    EXPECT_EQ(fake.calls,
              (std::vector<std::string>{"close 15", "close 16",                                       //
                                        "close 11", "close 12", "close 13", "close 14",               // all first
                                        "open C:\\A\\ 31", "open C:\\Gone\\ 0", "open C:\\A\\ 131",   //
                                        "open C:\\S\\ 34", "close 34"}));
    EXPECT_EQ(fake.posts, (std::vector<Post>{{6, 2000}, {2, 2000}, {4, 2000}}));
    EXPECT_EQ(fake.waits.back(), (std::vector<MonitorHandle>{31, 131, 25}));
}

TEST_F(PacingFixture, AWatchThatFiredJustBeforeItsRenewalCountsAsAChange)
{
    fake.openable = {{"C:\\A\\", 31}};
    fake.WatchOnce(1, 11, "C:\\A\\");
    fake.At(1000);         // a round: new since the last
    fake.TimesOut(2000);   // a round: idle, but it has just fired
    fake.signalled = {11};
    Run();
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"close 11"}));
    EXPECT_EQ(fake.posts, (std::vector<Post>{{1, 2000}}));
}

TEST_F(PacingFixture, AListWhoseNewFolderCannotBeWatchedGetsItsEarlierWatchBack)
{
    fake.openable = {{"C:\\A\\", 31}};
    fake.WatchOnce(1, 11, "C:\\A\\");
    fake.Change(11, 10);
    fake.WatchOnce(1, 0, nullptr);   // the refill's folder cannot be watched
    fake.Change(31, 20);
    fake.WatchOnce(2, 0, nullptr);   // a list never watched: nothing
    Run();
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"close 11", "open C:\\A\\ 31", "close 31"}));
    EXPECT_EQ(fake.posts, (std::vector<Post>{{1, 10}, {1, 20}}));
}

// The thread opens a requested folder itself, after the acknowledgement; an opening slower than
// the acknowledgement time gives that folder up alone: the others keep being watched and
// refreshed, the list's next request for it is passed over, another folder is watched again.
TEST_F(PacingFixture, AFolderTooSlowToOpenIsWatchedNoMoreAndTheOthersGoOn)
{
    fake.openable = {{"C:\\A\\", 31}, {"N:\\Slow\\", 41}, {"C:\\B\\", 51}};
    fake.openTakes["N:\\Slow\\"] = 6000;
    fake.notRenewed = {"N:\\Slow\\", "C:\\B\\"};
    fake.WatchOnce(1, 0, "C:\\A\\");
    fake.WatchOnce(2, 0, "N:\\Slow\\");
    fake.Change(31, 6010);                // list 1 refreshes after the slow opening
    fake.WatchOnce(1, 0, "C:\\A\\");      // its refill
    fake.WatchOnce(2, 0, "N:\\Slow\\");   // a refresh of list 2: not tried again
    fake.WatchOnce(2, 0, "C:\\B\\");      // list 2 shows another folder
    fake.Change(51, 6030);
    Run();
    EXPECT_EQ(fake.posts, (std::vector<Post>{{1, 6010}, {2, 6030}}));
    EXPECT_EQ(fake.calls,
              (std::vector<std::string>{"open C:\\A\\ 31", "open N:\\Slow\\ 41", "close 41", "close 31",
                                        "open C:\\A\\ 131", "open C:\\B\\ 51", "close 51"}));
    ASSERT_EQ(fake.traces.size(), 1u);
    EXPECT_NE(fake.traces[0].find("N:\\Slow\\"), std::string::npos) << fake.traces[0];
    EXPECT_EQ(fake.waitsWhenPrepared, 0u);   // the thread set itself up before its first wait
    EXPECT_EQ(failed, 0);
}

// Renewal skips the folders the platform does not renew, and a round that passes its budget
// leaves the rest to the next round, which starts where it stopped.
TEST_F(PacingFixture, RenewalSkipsWhatNeedsNoneAndARoundStaysWithinItsBudget)
{
    fake.openable = {{"C:\\A\\", 31}, {"C:\\B\\", 32}, {"C:\\C\\", 33}};
    fake.notRenewed = {"R:\\Stick\\"};
    fake.WatchOnce(1, 11, "C:\\A\\");
    fake.WatchOnce(2, 12, "R:\\Stick\\");
    fake.WatchOnce(3, 13, "C:\\B\\");
    fake.WatchOnce(4, 14, "C:\\C\\");
    fake.At(1000);   // the first round: everything is new
    fake.steps.push_back([this](const MonitorHandle*, std::uint32_t, std::uint32_t) {
        fake.stampTakes = 15;   // from now on each look at a folder costs 15 ms
        fake.clock = 2000;
        return WaitOtherResult;
    });
    fake.TimesOut(3100);
    Run();
    // Round at 2000: A and B are looked at (30 ms), C is left; the round at ~3000 starts with C,
    // then A, and leaves B.
    EXPECT_EQ(fake.calls,
              (std::vector<std::string>{"close 11", "close 13", "open C:\\A\\ 31", "open C:\\B\\ 32",   //
                                        "close 14", "close 31", "open C:\\C\\ 33", "open C:\\A\\ 131"}));
    EXPECT_TRUE(fake.posts.empty());
}

// The requester learns that the thread is in no file call from the acknowledgement, so a
// request that opens a watch is acknowledged after the opening; one that does not, at once.
TEST_F(PacingFixture, ARequestIsAcknowledgedOnceItsWatchIsOpen)
{
    fake.openable = {{"C:\\A\\", 31}};
    fake.WatchOnce(1, 0, "C:\\A\\");
    fake.Pause(1, 100);
    Run();
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"open C:\\A\\ 31"}));
    EXPECT_EQ(fake.acknowledgedAfter, (std::vector<std::size_t>{1, 1}));
}

// A stop asked for while a renewal round runs (the module is going) ends the round at once.
TEST_F(PacingFixture, AStopEndsARenewalRoundBeforeItsNextOpening)
{
    fake.openable = {{"C:\\A\\", 31}, {"C:\\B\\", 32}, {"C:\\C\\", 33}};
    fake.WatchOnce(1, 11, "C:\\A\\");
    fake.WatchOnce(2, 12, "C:\\B\\");
    fake.WatchOnce(3, 13, "C:\\C\\");
    fake.At(1000);   // the first round: everything is new
    fake.At(2000);
    fake.onOpen = [this](const std::string&) { RequestStop(&group); };
    Run();
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"close 11", "close 12", "close 13", "open C:\\A\\ 31"}));
}

// The module reference a late thread is handed: it leaves holding it only when the hand-over
// came before it set out; otherwise the requester keeps its reference.
TEST(MonitorExit, AReferenceIsHandedOverOnlyToAThreadStillServing)
{
    struct Case {
        bool handOverFirst;
        bool handedOver;
        bool leavesHolding;
    } cases[] = {{true, true, true}, {false, false, false}};
    for (const Case& c : cases) {
        MonitorGroup group{};
        bool handedOver = false;
        bool leavesHolding = false;
        if (c.handOverFirst) {
            handedOver = HandOverModule(&group);
            leavesHolding = LeavesHoldingModule(&group);
        } else {
            leavesHolding = LeavesHoldingModule(&group);
            handedOver = HandOverModule(&group);
        }
        EXPECT_EQ(handedOver, c.handedOver) << c.handOverFirst;
        EXPECT_EQ(leavesHolding, c.leavesHolding) << c.handOverFirst;
    }
}

}   // namespace
