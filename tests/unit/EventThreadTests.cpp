#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>
#include "core/LuaApi.h"
#include "events/EventThread.h"

namespace {
// Lua's allocator with a switch: refuse the failAt-th growth from now, or every growth.
struct Budget {
    long failAt = 0;
    bool refuseAll = false;
    bool refused = false;
};

void* Allocate(void* data, void* block, size_t oldSize, size_t newSize)
{
    auto* budget = static_cast<Budget*>(data);
    if (newSize == 0) {
        std::free(block);
        return nullptr;
    }
    if (newSize > oldSize && (budget->refuseAll || (budget->failAt && --budget->failAt == 0))) {
        budget->refused = true;
        return nullptr;
    }
    return std::realloc(block, newSize);
}

class EventThread : public ::testing::Test {
public:
    void SetUp() override
    {
        L = lua_newstate(Allocate, &budget);
        luaL_openlibs(L);
        lua_newtable(L);   // watched: threads by number, weak, to see which ones were collected
        lua_newtable(L);
        lua_pushstring(L, "v");
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
        lua_setfield(L, LUA_REGISTRYINDEX, "watched");
    }
    void TearDown() override { lua_close(L); }

    int AnchoredThreads()
    {
        int count = 0;
        lua_pushnil(L);
        while (lua_next(L, LUA_REGISTRYINDEX)) {
            count += lua_type(L, -1) == LUA_TTHREAD;
            lua_settop(L, -2);
        }
        return count;
    }
    void Watch(lua_State* thread, int number)
    {
        lua_getfield(L, LUA_REGISTRYINDEX, "watched");
        lua_pushthread(thread);
        lua_xmove(thread, L, 1);
        lua_rawseti(L, -2, number);
        lua_settop(L, -2);
    }
    bool Alive(int number)
    {
        lua_getfield(L, LUA_REGISTRYINDEX, "watched");
        lua_rawgeti(L, -1, number);
        bool alive = lua_type(L, -1) == LUA_TTHREAD;
        lua_settop(L, -3);
        return alive;
    }
    void Collect() { lua_gc(L, LUA_GCCOLLECT, 0); }

    Budget budget;
    lua_State* L = nullptr;
};

// What the functions run on an event thread see and do.
struct Event {
    lua_State* main;
    lua_State* thread;
    EventThread* test;
    bool aliveAfterRelease = false;
    bool anchoredAfterInner = false;
};

int ReleaseThenCollect(lua_State* thread)
{
    auto* event = static_cast<Event*>(lua_touserdata(thread, 1));
    ReleaseEventThread(event->thread);
    lua_gc(event->main, LUA_GCCOLLECT, 0);   // run by the main thread: it does not see this one's stack
    event->aliveAfterRelease = event->test->Alive(1);
    return 0;
}

int NestedRelease(lua_State* thread)
{
    auto* event = static_cast<Event*>(lua_touserdata(thread, 1));
    RunOnEventThread(event->thread, ReleaseThenCollect, event);
    lua_gc(event->main, LUA_GCCOLLECT, 0);
    event->anchoredAfterInner = event->test->Alive(1);
    return 0;
}

int Raise(lua_State* thread)
{
    lua_pushstring(thread, "raised");
    return lua_error(thread);
}
}

TEST_F(EventThread, ANewThreadIsAnchoredAndSharesTheGlobals)
{
    lua_pushnumber(L, 7);
    lua_setfield(L, LUA_GLOBALSINDEX, "shared");
    int top = lua_gettop(L);
    int before = AnchoredThreads();
    lua_State* thread = NewEventThread(L);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(thread, L);
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(AnchoredThreads(), before + 1);
    lua_getfield(thread, LUA_GLOBALSINDEX, "shared");
    EXPECT_EQ(lua_tonumber(thread, -1), 7);
    lua_settop(thread, 0);
    Watch(thread, 1);
    Collect();
    EXPECT_TRUE(Alive(1)) << "kept by its anchor alone";
    ReleaseEventThread(thread);
    Collect();
    EXPECT_FALSE(Alive(1));
    EXPECT_EQ(AnchoredThreads(), before);
}

TEST_F(EventThread, AThreadOutlivesItsReleaseUntilTheOutermostEventReturns)
{
    lua_State* thread = NewEventThread(L);
    ASSERT_NE(thread, nullptr);
    Watch(thread, 1);
    Event event{L, thread, this};
    EXPECT_EQ(RunOnEventThread(thread, ReleaseThenCollect, &event), 0);
    EXPECT_TRUE(event.aliveAfterRelease);
    Collect();
    EXPECT_FALSE(Alive(1)) << "let go once the event returned";

    thread = NewEventThread(L);
    ASSERT_NE(thread, nullptr);
    Watch(thread, 1);
    event = Event{L, thread, this};
    EXPECT_EQ(RunOnEventThread(thread, NestedRelease, &event), 0);
    EXPECT_TRUE(event.aliveAfterRelease);
    EXPECT_TRUE(event.anchoredAfterInner) << "an outer event still runs on it";
    Collect();
    EXPECT_FALSE(Alive(1));
}

TEST_F(EventThread, AnErrorEndsTheCallNotTheCaller)
{
    lua_State* thread = NewEventThread(L);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(RunOnEventThread(thread, Raise, nullptr), LUA_ERRRUN);
    EXPECT_EQ(lua_gettop(thread), 0);
    ReleaseEventThread(thread);
}

TEST_F(EventThread, EveryAllocationOfANewThreadMayFail)
{
    int before = AnchoredThreads();
    int top = lua_gettop(L);
    long n = 0;
    do {
        ++n;
        budget = Budget{};
        budget.failAt = n;
        lua_State* thread = NewEventThread(L);
        budget.failAt = 0;
        EXPECT_EQ(lua_gettop(L), top) << n;
        EXPECT_EQ(thread != nullptr, !budget.refused) << n;
        ReleaseEventThread(thread);
        Collect();
        EXPECT_EQ(AnchoredThreads(), before) << n;
    } while (budget.refused && n < 1000);
    EXPECT_GT(n, 2);
}

TEST_F(EventThread, ReleaseNeedsNoMemoryAndToleratesAnEditedRegistry)
{
    int before = AnchoredThreads();
    lua_State* thread = NewEventThread(L);
    ASSERT_NE(thread, nullptr);
    budget.refuseAll = true;
    ReleaseEventThread(thread);
    budget.refuseAll = false;
    EXPECT_EQ(AnchoredThreads(), before);

    thread = NewEventThread(L);
    ASSERT_NE(thread, nullptr);
    lua_pushlightuserdata(L, thread);   // a script put something else in its place
    lua_pushstring(L, "the script's");
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_gc(L, LUA_GCSTOP, 0);   // nothing refers to the thread any more
    ReleaseEventThread(thread);
    lua_gc(L, LUA_GCRESTART, 0);
    lua_pushlightuserdata(L, thread);
    lua_rawget(L, LUA_REGISTRYINDEX);
    EXPECT_STREQ(lua_tostring(L, -1), "the script's") << "left alone";
    lua_settop(L, -2);
}

namespace {
struct Nesting {
    std::vector<lua_State*> threads;
    std::size_t depth = 0;
    std::size_t refusedAt = 0;
};

int NestDeeper(lua_State* thread)
{
    auto* nesting = static_cast<Nesting*>(lua_touserdata(thread, 1));
    std::size_t depth = ++nesting->depth;
    if (depth < nesting->threads.size() &&
        RunOnEventThread(nesting->threads[depth], NestDeeper, nesting) == LUA_ERRERR && !nesting->refusedAt)
        nesting->refusedAt = depth + 1;
    return 0;
}
}

TEST_F(EventThread, EventsNestNoDeeperThanLuaNestsCalls)
{
    Nesting nesting;
    for (int i = 0; i < LUAI_MAXCCALLS + 10; ++i)
        nesting.threads.push_back(NewEventThread(L));
    EXPECT_EQ(RunOnEventThread(nesting.threads[0], NestDeeper, &nesting), 0);
    EXPECT_EQ(nesting.refusedAt, static_cast<std::size_t>(LUAI_MAXCCALLS) + 1);
    EXPECT_EQ(nesting.depth, static_cast<std::size_t>(LUAI_MAXCCALLS));
    for (lua_State* thread : nesting.threads)
        ReleaseEventThread(thread);
    Collect();
    EXPECT_EQ(AnchoredThreads(), 0);
}
