// Records the WM_COMMAND and control-event messages that the page window receives, for
// Host.PageMessages(). User-interface thread only.
#include "hostsim/PageMessages.h"
#include <cstdio>
#include <vector>

namespace {

struct PageMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<PageMessage> pageMessages;
constexpr std::size_t MaxPageMessages = 10000;   // a long run does not grow without bound
constexpr char CommandHookKey[] = "hostsim.pageCommandHook";
lua_State* hookState = nullptr;

// Host.OnPageCommand(fn or nil): fn(wParam, lParam) runs inside every WM_COMMAND the page gets,
// as a host runs a page's script when one of its controls reports a change.
int HostOnPageCommand(lua_State* L)
{
    if (!lua_isnoneornil(L, 1))
        luaL_checktype(L, 1, LUA_TFUNCTION);
    lua_settop(L, 1);
    lua_setfield(L, LUA_REGISTRYINDEX, CommandHookKey);
    hookState = L;
    return 0;
}

void RunCommandHook(WPARAM wParam, LPARAM lParam)
{
    lua_State* L = hookState;
    if (!L)
        return;
    int top = lua_gettop(L);
    lua_getfield(L, LUA_REGISTRYINDEX, CommandHookKey);
    if (lua_isfunction(L, -1)) {
        lua_pushnumber(L, static_cast<lua_Number>(wParam));
        lua_pushnumber(L, static_cast<lua_Number>(static_cast<ULONG_PTR>(lParam)));
        if (lua_pcall(L, 2, 0, 0) != 0)
            std::fprintf(stderr, "hostsim: page command hook: %s\n", lua_tostring(L, -1));
    }
    lua_settop(L, top);
}

int HostPageMessages(lua_State* L)
{
    std::vector<PageMessage> taken;
    taken.swap(pageMessages);
    lua_createtable(L, static_cast<int>(taken.size()), 0);
    for (std::size_t i = 0; i < taken.size(); ++i) {
        lua_createtable(L, 0, 3);
        SetNumberField(L, "message", taken[i].message);
        SetNumberField(L, "wParam", static_cast<lua_Number>(taken[i].wParam));
        SetNumberField(L, "lParam", static_cast<lua_Number>(static_cast<ULONG_PTR>(taken[i].lParam)));
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

}   // namespace

void RecordPageMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message == WM_COMMAND || message == ControlEventMessage) && pageMessages.size() < MaxPageMessages)
        pageMessages.push_back(PageMessage{message, wParam, lParam});
    if (message == WM_COMMAND)
        RunCommandHook(wParam, lParam);
}

void RegisterPageMessageFunctions(lua_State* L)
{
    static const luaL_Reg functions[] = {
        {"PageMessages", HostPageMessages}, {"OnPageCommand", HostOnPageCommand}, {nullptr, nullptr}};
    AddFunctions(L, functions);
}
