// Host.DeviceChange sends WM_DEVICECHANGE with a DEV_BROADCAST_VOLUME to every top-level window
// of the process, as the platform's broadcast does (Wine sends none for drives made in its
// prefix). Trace lines: OutputDebugStringA raises DBG_PRINTEXCEPTION_C in the calling process
// before anything else sees the text, so a vectored handler reads every line without hostsim
// being a debugger; it passes the exception on, so a real debugger still gets it.
#include "hostsim/Devices.h"
#include <dbt.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr DWORD PrintException = 0x40010006;   // DBG_PRINTEXCEPTION_C
bool echoTraces = false;
CRITICAL_SECTION traceLock;
std::vector<std::string>* traces = nullptr;

LONG CALLBACK CatchTrace(EXCEPTION_POINTERS* pointers) noexcept
{
    const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
    if (record->ExceptionCode != PrintException || record->NumberParameters < 2)
        return EXCEPTION_CONTINUE_SEARCH;
    auto length = static_cast<std::size_t>(record->ExceptionInformation[0]);
    const char* text = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
    if (!text)
        return EXCEPTION_CONTINUE_SEARCH;
    std::string line(text, strnlen(text, length));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    EnterCriticalSection(&traceLock);
    traces->push_back(line);
    if (echoTraces)
        std::fprintf(stderr, "hostsim: trace: %s\n", line.c_str());
    LeaveCriticalSection(&traceLock);
    return EXCEPTION_CONTINUE_SEARCH;
}

struct Broadcast {
    UINT event;
    DEV_BROADCAST_VOLUME volume;
    DEV_BROADCAST_HANDLE handle;
    bool ofHandle;
    int sent;
};

BOOL CALLBACK SendToWindow(HWND window, LPARAM lParam)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId())
        return TRUE;
    auto* broadcast = reinterpret_cast<Broadcast*>(lParam);
    LPARAM header = broadcast->ofHandle ? reinterpret_cast<LPARAM>(&broadcast->handle)
                                        : reinterpret_cast<LPARAM>(&broadcast->volume);
    SendMessageA(window, WM_DEVICECHANGE, broadcast->event, header);
    ++broadcast->sent;
    return TRUE;
}

// Host.DeviceChange("arrival" | "removal", "DE") -> the number of windows it was sent to.
// Host.DeviceChange("queryremove" | "queryremovefailed" | "removecomplete", notification, handle):
// the same with a DEV_BROADCAST_HANDLE for a handle registered for device notifications.
int HostDeviceChange(lua_State* L)
{
    const char* event = luaL_checkstring(L, 1);
    Broadcast broadcast = {};
    struct Named {
        const char* name;
        UINT event;
        bool ofHandle;
    };
    const Named events[] = {{"arrival", DBT_DEVICEARRIVAL, false},
                            {"removal", DBT_DEVICEREMOVECOMPLETE, false},
                            {"queryremove", DBT_DEVICEQUERYREMOVE, true},
                            {"queryremovefailed", DBT_DEVICEQUERYREMOVEFAILED, true},
                            {"removecomplete", DBT_DEVICEREMOVECOMPLETE, true}};
    const Named* named = nullptr;
    for (const Named& e : events)
        if (std::strcmp(event, e.name) == 0)
            named = &e;
    if (!named)
        return luaL_argerror(L, 1, "a device event expected");
    broadcast.event = named->event;
    if (named->ofHandle) {
        broadcast.ofHandle = true;
        broadcast.handle.dbch_size = sizeof broadcast.handle;
        broadcast.handle.dbch_devicetype = DBT_DEVTYP_HANDLE;
        broadcast.handle.dbch_hdevnotify = reinterpret_cast<HDEVNOTIFY>(static_cast<UINT_PTR>(luaL_checknumber(L, 2)));
        broadcast.handle.dbch_handle = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(luaL_checknumber(L, 3)));
        EnumWindows(SendToWindow, reinterpret_cast<LPARAM>(&broadcast));
        lua_pushnumber(L, broadcast.sent);
        return 1;
    }
    const char* letters = luaL_checkstring(L, 2);
    broadcast.volume.dbcv_size = sizeof broadcast.volume;
    broadcast.volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    for (const char* c = letters; *c; ++c) {
        char letter = static_cast<char>(*c & ~0x20);
        if (letter < 'A' || letter > 'Z')
            return luaL_argerror(L, 2, "drive letters expected");
        broadcast.volume.dbcv_unitmask |= 1u << (letter - 'A');
    }
    EnumWindows(SendToWindow, reinterpret_cast<LPARAM>(&broadcast));
    lua_pushnumber(L, broadcast.sent);
    return 1;
}

// Host.Traces() -> array of the trace lines caught so far (without their line ends).
int HostTraces(lua_State* L)
{
    EnterCriticalSection(&traceLock);
    std::vector<std::string> copy = traces ? *traces : std::vector<std::string>{};
    LeaveCriticalSection(&traceLock);
    lua_createtable(L, static_cast<int>(copy.size()), 0);
    for (std::size_t i = 0; i < copy.size(); ++i) {
        lua_pushstring(L, copy[i].c_str());
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

}   // namespace

void InstallTraceCatcher(bool echo)
{
    echoTraces = echo;
    InitializeCriticalSection(&traceLock);
    traces = new std::vector<std::string>();   // lives as long as the process
    AddVectoredExceptionHandler(1, CatchTrace);
}

void RegisterDeviceFunctions(lua_State* L)
{
    static const luaL_Reg functions[] = {
        {"DeviceChange", HostDeviceChange}, {"Traces", HostTraces}, {nullptr, nullptr}};
    AddFunctions(L, functions);
}
