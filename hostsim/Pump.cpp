// Message pumping for the script: Host.Pump, Host.PumpUntil, Host.Run and Host.Clock.
#include "hostsim/Pump.h"
#include "hostsim/Objects.h"

namespace {

double ClockSeconds()
{
    static LARGE_INTEGER frequency;
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

bool quitSeen;   // WM_QUIT ends Host.Run

// Returns false when WM_QUIT was seen.
bool DispatchPending()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quitSeen = true;
            return false;
        }
        HWND page = PageIsDialog() ? PageWindow() : nullptr;
        if (page && IsDialogMessageA(page, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return true;
}

void WaitForMessage(double deadline)
{
    double left = deadline - ClockSeconds();
    if (left > 0)
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left * 1000.0) + 1, QS_ALLINPUT);
}

int HostPump(lua_State* L)
{
    lua_Number ms = luaL_optnumber(L, 1, 0);
    PumpMessages(ms > 0 ? static_cast<DWORD>(ms) : 0);
    return 0;
}

int HostPumpUntil(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TFUNCTION);
    double deadline = ClockSeconds() + luaL_optnumber(L, 2, 5000) / 1000.0;
    for (;;) {
        PumpMessages(0);
        lua_pushvalue(L, 1);
        lua_call(L, 0, 1);
        bool done = lua_toboolean(L, -1) != 0;
        lua_pop(L, 1);
        if (done) {
            lua_pushboolean(L, 1);
            return 1;
        }
        if (ClockSeconds() >= deadline)
            break;
        WaitForMessage(ClockSeconds() + 0.01 < deadline ? ClockSeconds() + 0.01 : deadline);
    }
    lua_pushboolean(L, 0);
    return 1;
}

int HostRun(lua_State* L)
{
    double limit = luaL_optnumber(L, 1, 0);
    double deadline = limit > 0 ? ClockSeconds() + limit : 0;
    quitSeen = false;
    while (!PageWindowClosed() && (deadline == 0 || ClockSeconds() < deadline)) {
        if (!DispatchPending())
            break;
        WaitForMessage(deadline == 0 ? ClockSeconds() + 0.5 : deadline);
    }
    lua_pushboolean(L, PageWindowClosed());
    return 1;
}

int HostClock(lua_State* L)
{
    lua_pushnumber(L, ClockSeconds());
    return 1;
}

int HostSleep(lua_State* L)
{
    Sleep(static_cast<DWORD>(luaL_checknumber(L, 1)));
    return 0;
}

}   // namespace

void PumpMessages(DWORD ms)
{
    if (ms == 0) {
        DispatchPending();
        return;
    }
    double deadline = ClockSeconds() + ms / 1000.0;
    while (DispatchPending() && ClockSeconds() < deadline)
        WaitForMessage(deadline);
}

void RegisterPumpFunctions(lua_State* L)
{
    static const luaL_Reg functions[] = {{"Pump", HostPump},   {"PumpUntil", HostPumpUntil}, {"Run", HostRun},
                                         {"Clock", HostClock}, {"Sleep", HostSleep},         {nullptr, nullptr}};
    AddFunctions(L, functions);
}
