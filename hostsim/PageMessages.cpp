// Records the WM_COMMAND and control-event messages that the page window receives, for
// Host.PageMessages(). User-interface thread only.
#include "hostsim/PageMessages.h"
#include <vector>

namespace {

struct PageMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<PageMessage> pageMessages;
constexpr std::size_t MaxPageMessages = 10000;   // a long run does not grow without bound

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
}

void RegisterPageMessageFunctions(lua_State* L)
{
    static const luaL_Reg functions[] = {{"PageMessages", HostPageMessages}, {nullptr, nullptr}};
    AddFunctions(L, functions);
}
