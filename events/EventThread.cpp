// Event threads: making and anchoring them, protected calls on them, letting them go. Runs on
// the thread that runs the scripts.
//
// A thread that no value refers to is collected even while C code runs on it (a collection
// marks only the thread that runs it), so the anchor of an ended instance stays until no event
// runs on its thread any more.
#include "events/EventThread.h"
#include <cstddef>

namespace {
struct RunningEvent {
    lua_State* thread;
    bool released;   // the instance ended while this event ran
};
// Events in progress, innermost last; they nest as calls do.
constexpr std::size_t RunningCapacity = LUAI_MAXCCALLS;
RunningEvent running[RunningCapacity];
std::size_t runningCount = 0;

int AnchorNewThread(lua_State* L) noexcept
{
    auto* made = static_cast<lua_State**>(lua_touserdata(L, 1));
    lua_State* thread = lua_newthread(L);
    lua_pushlightuserdata(L, thread);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);   // a new key: may raise for lack of memory
    *made = thread;
    return 0;
}

// Runs on the thread itself, which no event uses: its stack is empty. Setting an existing key
// to nil allocates nothing; a key that is gone (a script may edit the registry) is left alone.
void RemoveAnchor(lua_State* thread)
{
    lua_pushlightuserdata(thread, thread);
    lua_rawget(thread, LUA_REGISTRYINDEX);
    bool anchored = lua_tothread(thread, -1) == thread;
    lua_settop(thread, -2);
    if (!anchored)
        return;
    lua_pushlightuserdata(thread, thread);
    lua_pushnil(thread);
    lua_rawset(thread, LUA_REGISTRYINDEX);
}

// The innermost running event on thread, or nullptr.
RunningEvent* InnermostOn(lua_State* thread, std::size_t below)
{
    for (std::size_t i = below; i-- > 0;)
        if (running[i].thread == thread)
            return &running[i];
    return nullptr;
}
}

lua_State* NewEventThread(lua_State* L)
{
    lua_State* thread = nullptr;
    int top = lua_gettop(L);
    if (lua_cpcall(L, AnchorNewThread, &thread) != 0)
        thread = nullptr;   // an unanchored thread is garbage
    lua_settop(L, top);
    return thread;
}

int RunOnEventThread(lua_State* thread, lua_CFunction function, void* data)
{
    if (runningCount == RunningCapacity)
        return LUA_ERRERR;
    running[runningCount++] = {thread, false};
    int top = lua_gettop(thread);
    int status = lua_cpcall(thread, function, data);   // pushes two values: within the stack's reserve
    lua_settop(thread, top);
    bool released = running[--runningCount].released;
    if (released) {
        if (RunningEvent* outer = InnermostOn(thread, runningCount))
            outer->released = true;
        else
            RemoveAnchor(thread);
    }
    return status;
}

void ReleaseEventThread(lua_State* thread)
{
    if (!thread)
        return;
    if (RunningEvent* event = InnermostOn(thread, runningCount))
        event->released = true;
    else
        RemoveAnchor(thread);
}
