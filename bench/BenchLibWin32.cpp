// Measuring helpers for bench/bench.lua, loaded into hostsim as a Lua C module
// (package.loadlib("bench.dll", "luaopen_bench")): the raw folder enumeration (narrow and wide)
// and the platform's explorer browser, timed with the performance counter, the end of a window's
// next paint, files with names in any language made through the wide calls, the process's
// memory, the calling thread's processor time, and a stream of changes to a folder from a thread
// of its own (bench/refresh.lua's floods). Called on the UI thread; only the stream runs on another.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

double Seconds()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// FindFirstFileA/FindNextFileA over folder + "*.*"; counts the entries ("." and ".." included)
// and the bytes of their names with a NUL each.
bool Enumerate(const char* folder, double* seconds, int* count, double* nameBytes)
{
    char pattern[MAX_PATH];
    if (std::snprintf(pattern, sizeof pattern, "%s*.*", folder) >= static_cast<int>(sizeof pattern))
        return false;
    double start = Seconds();
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(pattern, &data);
    *count = 0;
    *nameBytes = 0;
    if (search != INVALID_HANDLE_VALUE) {
        do {
            ++*count;
            *nameBytes += static_cast<double>(strnlen(data.cFileName, MAX_PATH) + 1);
        } while (FindNextFileA(search, &data));
        FindClose(search);
    }
    *seconds = Seconds() - start;
    return true;
}

// FindFirstFileW/FindNextFileW over folder + "*.*": the same count with the wide calls, for
// folders whose names the code page cannot spell.
bool EnumerateWide(const char* folder, double* seconds, int* count)
{
    wchar_t pattern[MAX_PATH];
    int length = MultiByteToWideChar(CP_ACP, 0, folder, -1, pattern, MAX_PATH - 4);
    if (length <= 0)
        return false;
    lstrcatW(pattern, L"*.*");
    double start = Seconds();
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(pattern, &data);
    *count = 0;
    if (search != INVALID_HANDLE_VALUE) {
        do
            ++*count;
        while (FindNextFileW(search, &data));
        FindClose(search);
    }
    *seconds = Seconds() - start;
    return true;
}

// One explorer browser in the parent window, showing the folder in details view; the time is
// that of BrowseToIDList alone, which returns when the view holds every item.
const char* Browse(HWND parent, const char* folder, double* seconds)
{
    wchar_t path[MAX_PATH];
    if (!MultiByteToWideChar(CP_ACP, 0, folder, -1, path, MAX_PATH))
        return "path too long";
    PIDLIST_ABSOLUTE items = nullptr;
    if (FAILED(SHParseDisplayName(path, nullptr, &items, 0, nullptr)))
        return "SHParseDisplayName failed";
    IExplorerBrowser* browser = nullptr;
    const char* failure = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ExplorerBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IExplorerBrowser,
                                reinterpret_cast<void**>(&browser)))) {
        failure = "no explorer browser";
    } else {
        RECT area;
        GetClientRect(parent, &area);
        FOLDERSETTINGS settings = {FVM_DETAILS, 0};
        if (FAILED(browser->Initialize(parent, &area, &settings))) {
            failure = "IExplorerBrowser::Initialize failed";
        } else {
            double start = Seconds();
            HRESULT result = browser->BrowseToIDList(items, SBSP_ABSOLUTE);
            *seconds = Seconds() - start;
            if (FAILED(result))
                failure = "BrowseToIDList failed";
            browser->Destroy();
        }
        browser->Release();
    }
    CoTaskMemFree(items);
    return failure;
}

// bench.Enumerate(folder) -> seconds, entries, name bytes
int BenchEnumerate(lua_State* L)
{
    const char* folder = luaL_checkstring(L, 1);
    double seconds = 0;
    int count = 0;
    double nameBytes = 0;
    if (!Enumerate(folder, &seconds, &count, &nameBytes))
        return luaL_error(L, "folder path too long");
    lua_pushnumber(L, seconds);
    lua_pushinteger(L, count);
    lua_pushnumber(L, nameBytes);
    return 3;
}

// bench.EnumerateWide(folder) -> seconds, entries
int BenchEnumerateWide(lua_State* L)
{
    const char* folder = luaL_checkstring(L, 1);
    double seconds = 0;
    int count = 0;
    if (!EnumerateWide(folder, &seconds, &count))
        return luaL_error(L, "folder path too long");
    lua_pushnumber(L, seconds);
    lua_pushinteger(L, count);
    return 2;
}

// --- the end of a window's next paint

struct PaintWatch {
    bool painted;
    double ended;
};

LRESULT CALLBACK PaintWatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR data) noexcept
{
    LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    if (message == WM_PAINT) {
        auto* watch = reinterpret_cast<PaintWatch*>(data);
        watch->painted = true;
        watch->ended = Seconds();
    }
    return result;
}

// bench.PaintEnd(window [, timeoutMs]) -> the time (the clock of Host.Clock) at which the window's
// pending WM_PAINT ended, messages pumped meanwhile; the time of the call when nothing is left to
// paint; nil on time-out.
int BenchPaintEnd(lua_State* L)
{
    HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(luaL_checknumber(L, 1)));
    double timeout = luaL_optnumber(L, 2, 60000) / 1000.0;
    if (!GetUpdateRect(window, nullptr, FALSE)) {
        lua_pushnumber(L, Seconds());
        return 1;
    }
    PaintWatch watch = {false, 0};
    constexpr UINT_PTR WatchId = 0x7e57;
    SetWindowSubclass(window, PaintWatchProc, WatchId, reinterpret_cast<DWORD_PTR>(&watch));
    double deadline = Seconds() + timeout;
    while (!watch.painted && Seconds() < deadline) {
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
    RemoveWindowSubclass(window, PaintWatchProc, WatchId);
    if (!watch.painted)
        lua_pushnil(L);
    else
        lua_pushnumber(L, watch.ended);
    return 1;
}

// --- files with names in any language

// The folder in the form that creates files fast under Wine (\\?\unix\...), or as given.
bool FastWideFolder(const char* folder, wchar_t* out, int outCount)
{
    int length = MultiByteToWideChar(CP_ACP, 0, folder, -1, out, outCount);
    if (length <= 0)
        return false;
    using UnixName = char*(CDECL*)(const WCHAR*);
    auto toUnix = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    char* unixPath = toUnix ? toUnix(out) : nullptr;
    if (!unixPath)
        return true;
    wchar_t converted[MAX_PATH] = L"\\\\?\\unix";
    int prefix = lstrlenW(converted);
    int added = MultiByteToWideChar(CP_UTF8, 0, unixPath, -1, converted + prefix, MAX_PATH - prefix - 1);
    HeapFree(GetProcessHeap(), 0, unixPath);
    if (added <= 0)
        return true;
    for (wchar_t* c = converted; *c; ++c)
        if (*c == L'/')
            *c = L'\\';
    int total = lstrlenW(converted);
    if (total + 2 > outCount)
        return true;
    if (converted[total - 1] != L'\\')
        lstrcatW(converted, L"\\");
    lstrcpynW(out, converted, outCount);
    return true;
}

// bench.MakeWideFiles(folder, count, prefix, extensions) -> count: empty files named prefix (UTF-8)
// and a zero-padded number (1-based), extensions cycled, made with CreateFileW.
int BenchMakeWideFiles(lua_State* L)
{
    const char* folder = luaL_checkstring(L, 1);
    int count = luaL_checkint(L, 2);
    const char* prefix = luaL_checkstring(L, 3);
    luaL_checktype(L, 4, LUA_TTABLE);
    int extensionCount = static_cast<int>(lua_objlen(L, 4));
    wchar_t base[MAX_PATH];
    wchar_t widePrefix[64];
    if (!FastWideFolder(folder, base, MAX_PATH) || !MultiByteToWideChar(CP_UTF8, 0, prefix, -1, widePrefix, 64))
        return luaL_error(L, "bench.MakeWideFiles: folder or prefix too long");
    int digits = std::snprintf(nullptr, 0, "%d", count > 0 ? count : 1);
    for (int i = 0; i < count; ++i) {
        const char* extension = "";
        if (extensionCount > 0) {
            lua_rawgeti(L, 4, i % extensionCount + 1);
            extension = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
            lua_pop(L, 1);
        }
        wchar_t path[2 * MAX_PATH];
        int written = _snwprintf(path, 2 * MAX_PATH, L"%ls%ls%0*d.%hs", base, widePrefix, digits, i + 1, extension);
        if (written < 0)
            return luaL_error(L, "bench.MakeWideFiles: name too long");
        HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return luaL_error(L, "bench.MakeWideFiles: error %d", static_cast<int>(GetLastError()));
        CloseHandle(file);
    }
    lua_pushinteger(L, count);
    return 1;
}

// bench.Memory() -> the process's PagefileUsage in bytes (Wine reports PrivateUsage as 0)
int BenchMemory(lua_State* L)
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return luaL_error(L, "GetProcessMemoryInfo failed");
    lua_pushnumber(L, static_cast<lua_Number>(counters.PagefileUsage));
    return 1;
}

// bench.Browse(parentWindow, folder) -> seconds, or nil and a message
int BenchBrowse(lua_State* L)
{
    HWND parent = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(luaL_checknumber(L, 1)));
    const char* folder = luaL_checkstring(L, 2);
    double seconds = 0;
    const char* failure = Browse(parent, folder, &seconds);
    if (failure) {
        lua_pushnil(L);
        lua_pushstring(L, failure);
        return 2;
    }
    lua_pushnumber(L, seconds);
    return 1;
}

// --- a stream of changes from a thread of its own

enum class FloodKind { Grow, Churn };

struct Flood {
    FloodKind kind;
    char path[MAX_PATH];   // Grow: the file; Churn: the folder, with its closing backslash
    DWORD periodMs;        // Grow: the pause between two appends
    DWORD durationMs;
    volatile LONG changes;
    volatile LONG running;
    HANDLE thread;
};

Flood flood = {};

constexpr DWORD GrowStep = 100;   // bytes appended per change
constexpr int ChurnNames = 16;

void AppendTo(const char* path)
{
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    char bytes[GrowStep];
    memset(bytes, 'g', sizeof bytes);
    DWORD written = 0;
    WriteFile(file, bytes, sizeof bytes, &written, nullptr);
    CloseHandle(file);
}

void MakeAndDelete(const char* folder, int index)
{
    char path[MAX_PATH];
    if (std::snprintf(path, sizeof path, "%schurn%02d.tmp", folder, index % ChurnNames) >=
        static_cast<int>(sizeof path))
        return;
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    DeleteFileA(path);
}

DWORD WINAPI FloodMain(LPVOID)
{
    DWORD start = GetTickCount();
    for (int i = 0; GetTickCount() - start < flood.durationMs; ++i) {
        if (flood.kind == FloodKind::Grow) {
            AppendTo(flood.path);
            Sleep(flood.periodMs);
        } else {
            MakeAndDelete(flood.path, i);
        }
        InterlockedIncrement(&flood.changes);
    }
    InterlockedExchange(&flood.running, 0);
    return 0;
}

// bench.StartFlood("grow", file, periodMs, durationMs) or bench.StartFlood("churn", folder, 0,
// durationMs) -> true, or nil and a message
int BenchStartFlood(lua_State* L)
{
    const char* kind = luaL_checkstring(L, 1);
    const char* path = luaL_checkstring(L, 2);
    DWORD period = static_cast<DWORD>(luaL_checknumber(L, 3));
    DWORD duration = static_cast<DWORD>(luaL_checknumber(L, 4));
    luaL_argcheck(L, !std::strcmp(kind, "grow") || !std::strcmp(kind, "churn"), 1, "\"grow\" or \"churn\"");
    luaL_argcheck(L, std::strlen(path) < sizeof flood.path, 2, "path too long");
    if (flood.running) {
        lua_pushnil(L);
        lua_pushstring(L, "a flood is running");
        return 2;
    }
    if (flood.thread)
        CloseHandle(flood.thread);
    flood.kind = std::strcmp(kind, "grow") == 0 ? FloodKind::Grow : FloodKind::Churn;
    std::strcpy(flood.path, path);
    flood.periodMs = period;
    flood.durationMs = duration;
    flood.changes = 0;
    flood.running = 1;
    flood.thread = CreateThread(nullptr, 0, FloodMain, nullptr, 0, nullptr);
    if (!flood.thread) {
        flood.running = 0;
        lua_pushnil(L);
        lua_pushstring(L, "CreateThread failed");
        return 2;
    }
    lua_pushboolean(L, 1);
    return 1;
}

// bench.FloodRunning() -> running, changes made so far
int BenchFloodRunning(lua_State* L)
{
    lua_pushboolean(L, flood.running != 0);
    lua_pushinteger(L, flood.changes);
    return 2;
}

// bench.ThreadTimes() -> processor seconds (user and kernel) of the calling thread
int BenchThreadTimes(lua_State* L)
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return luaL_error(L, "GetThreadTimes failed");
    auto ticks = [](const FILETIME& t) {
        return static_cast<double>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    lua_pushnumber(L, (ticks(kernel) + ticks(user)) / 1e7);
    return 1;
}

const luaL_Reg benchFunctions[] = {
    {"Enumerate", BenchEnumerate},     {"EnumerateWide", BenchEnumerateWide},
    {"PaintEnd", BenchPaintEnd},       {"MakeWideFiles", BenchMakeWideFiles},
    {"Browse", BenchBrowse},           {"Memory", BenchMemory},
    {"StartFlood", BenchStartFlood},   {"FloodRunning", BenchFloodRunning},
    {"ThreadTimes", BenchThreadTimes}, {nullptr, nullptr},
};

}   // namespace

extern "C" __declspec(dllexport) int luaopen_bench(lua_State* L)
{
    CoInitialize(nullptr);   // the thread may have it already; either answer is fine
    luaL_register(L, "bench", benchFunctions);
    return 1;
}
