// Test helpers that a script loads into hostsim as a Lua C module
// (package.loadlib("testseams.dll", "luaopen_testseams")). The platform here has no drive that
// answers "not ready", so the helper makes one: it points the loaded plugin's import of
// GetDiskFreeSpaceA at a stand-in that fails with ERROR_NOT_READY for the chosen drive letters.
// The plugin itself carries no test hook; a module loaded again has its own imports back.
// Also reads and sets the process error mode. UI thread only.
#include "SeamsWin32.h"
#include <dbt.h>
#include <cstring>

namespace {

char notReadyLetters[27] = "";

BOOL WINAPI StandInGetDiskFreeSpaceA(LPCSTR root, LPDWORD sectors, LPDWORD bytes, LPDWORD freeClusters,
                                     LPDWORD clusters)
{
    char letter = root ? root[0] : 0;
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    if (letter && std::strchr(notReadyLetters, letter)) {
        SetLastError(ERROR_NOT_READY);
        return FALSE;
    }
    return GetDiskFreeSpaceA(root, sectors, bytes, freeClusters, clusters);
}

}   // namespace

int PatchImport(HMODULE module, const char* function, void* replacement)
{
    auto* base = reinterpret_cast<BYTE*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!directory.VirtualAddress)
        return 0;
    int patched = 0;
    for (auto* import = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress); import->Name;
         ++import) {
        if (!import->OriginalFirstThunk)
            continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0)
                continue;
            DWORD previous;
            if (VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &previous)) {
                slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
                VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, previous, &previous);
                ++patched;
            }
        }
    }
    return patched;
}

namespace {

// testseams.NotReadyDrives(pluginPath, letters) -> number of imports redirected
int NotReadyDrives(lua_State* L)
{
    const char* plugin = luaL_checkstring(L, 1);
    const char* letters = luaL_checkstring(L, 2);
    HMODULE module = GetModuleHandleA(plugin);
    if (!module)
        return luaL_error(L, "the plugin %s is not loaded", plugin);
    std::size_t n = 0;
    for (; letters[n] && n + 1 < sizeof notReadyLetters; ++n)
        notReadyLetters[n] = letters[n];
    notReadyLetters[n] = 0;
    lua_pushinteger(L, PatchImport(module, "GetDiskFreeSpaceA", reinterpret_cast<void*>(StandInGetDiskFreeSpaceA)));
    return 1;
}

DWORD extraDrives = 0;   // drive bits GetLogicalDrives adds for the plugin
DWORD slowWatchMs = 0;
char slowWatchFolder[MAX_PATH] = "";

DWORD WINAPI StandInGetLogicalDrives()
{
    return GetLogicalDrives() | extraDrives;
}

// A watch of the chosen folder takes slowWatchMs to open, as one on a share that has gone away.
HANDLE WINAPI StandInFindFirstChangeNotificationA(LPCSTR folder, BOOL subtree, DWORD filter)
{
    if (folder && slowWatchFolder[0] && lstrcmpiA(folder, slowWatchFolder) == 0)
        Sleep(slowWatchMs);
    return FindFirstChangeNotificationA(folder, subtree, filter);
}

HMODULE PluginOf(lua_State* L)
{
    const char* plugin = luaL_checkstring(L, 1);
    HMODULE module = GetModuleHandleA(plugin);
    if (!module)
        luaL_error(L, "the plugin %s is not loaded", plugin);
    return module;
}

// testseams.ExtraDrives(pluginPath, letters) -> imports redirected: the plugin's GetLogicalDrives
// also answers these letters (a running process here does not see a drive added to the prefix).
int ExtraDrives(lua_State* L)
{
    HMODULE module = PluginOf(L);
    extraDrives = 0;
    for (const char* c = luaL_checkstring(L, 2); *c; ++c)
        extraDrives |= 1u << ((*c & ~0x20) - 'A');
    lua_pushinteger(L, PatchImport(module, "GetLogicalDrives", reinterpret_cast<void*>(StandInGetLogicalDrives)));
    return 1;
}

// testseams.SlowWatch(pluginPath, folder, ms) -> imports redirected.
int SlowWatch(lua_State* L)
{
    HMODULE module = PluginOf(L);
    lstrcpynA(slowWatchFolder, luaL_checkstring(L, 2), sizeof slowWatchFolder);
    slowWatchMs = static_cast<DWORD>(luaL_checkinteger(L, 3));
    lua_pushinteger(L,
                    PatchImport(module, "FindFirstChangeNotificationA",
                                reinterpret_cast<void*>(StandInFindFirstChangeNotificationA)));
    return 1;
}

char removableLetters[27] = "";
struct Registration {
    HDEVNOTIFY notification;
    HANDLE handle;
};
Registration registrations[64] = {};
UINT_PTR nextNotification = 0x7000;

UINT WINAPI StandInGetDriveTypeA(LPCSTR root)
{
    char letter = root ? static_cast<char>(root[0] & ~0x20) : 0;
    if (letter && std::strchr(removableLetters, letter))
        return DRIVE_REMOVABLE;
    return GetDriveTypeA(root);
}

// Handle notifications are recorded, not registered: the script sends the events itself.
HDEVNOTIFY WINAPI StandInRegisterDeviceNotificationA(HANDLE, LPVOID filter, DWORD)
{
    const auto* header = static_cast<const DEV_BROADCAST_HANDLE*>(filter);
    for (Registration& r : registrations) {
        if (r.notification)
            continue;
        r.notification = reinterpret_cast<HDEVNOTIFY>(nextNotification++);
        r.handle = header->dbch_handle;
        return r.notification;
    }
    return nullptr;
}

BOOL WINAPI StandInUnregisterDeviceNotification(HDEVNOTIFY notification)
{
    for (Registration& r : registrations)
        if (r.notification == notification)
            r = Registration{};
    return TRUE;
}

// testseams.RemovableDrives(pluginPath, letters) -> imports redirected: these drives are removable
// to the plugin, and its device notifications are recorded for testseams.Notifications.
int RemovableDrives(lua_State* L)
{
    HMODULE module = PluginOf(L);
    lstrcpynA(removableLetters, luaL_checkstring(L, 2), sizeof removableLetters);
    int patched = PatchImport(module, "GetDriveTypeA", reinterpret_cast<void*>(StandInGetDriveTypeA));
    patched +=
        PatchImport(module, "RegisterDeviceNotificationA", reinterpret_cast<void*>(StandInRegisterDeviceNotificationA));
    patched += PatchImport(module, "UnregisterDeviceNotification",
                           reinterpret_cast<void*>(StandInUnregisterDeviceNotification));
    lua_pushinteger(L, patched);
    return 1;
}

// testseams.Notifications() -> array of {notification=, handle=} registered now.
int Notifications(lua_State* L)
{
    lua_newtable(L);
    int n = 0;
    for (const Registration& r : registrations) {
        if (!r.notification)
            continue;
        lua_createtable(L, 0, 2);
        lua_pushnumber(L, static_cast<lua_Number>(reinterpret_cast<UINT_PTR>(r.notification)));
        lua_setfield(L, -2, "notification");
        lua_pushnumber(L, static_cast<lua_Number>(reinterpret_cast<UINT_PTR>(r.handle)));
        lua_setfield(L, -2, "handle");
        lua_rawseti(L, -2, ++n);
    }
    return 1;
}

int GetMode(lua_State* L)
{
    UINT mode = SetErrorMode(0);
    SetErrorMode(mode);
    lua_pushinteger(L, static_cast<lua_Integer>(mode));
    return 1;
}

int SetMode(lua_State* L)
{
    SetErrorMode(static_cast<UINT>(luaL_checkinteger(L, 1)));
    return 0;
}

}   // namespace

extern "C" __declspec(dllexport) int luaopen_testseams(lua_State* L)
{
    static const luaL_Reg functions[] = {{"NotReadyDrives", NotReadyDrives}, {"ExtraDrives", ExtraDrives},
                                         {"SlowWatch", SlowWatch},           {"RemovableDrives", RemovableDrives},
                                         {"Notifications", Notifications},   {"ErrorMode", GetMode},
                                         {"SetErrorMode", SetMode},          {"ShortNames", ShortNames},
                                         {"ShellResources", ShellResources}, {"OwnIcons", OwnIcons},
                                         {"OwnIconLookups", OwnIconLookups}, {nullptr, nullptr}};
    lua_newtable(L);
    luaL_register(L, nullptr, functions);
    return 1;
}
