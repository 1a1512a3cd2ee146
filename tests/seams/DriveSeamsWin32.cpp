// Test helpers that a script loads into hostsim as a Lua C module
// (package.loadlib("testseams.dll", "luaopen_testseams")). The platform here has no drive that
// answers "not ready", so the helper makes one: it points the loaded plugin's import of
// GetDiskFreeSpaceA at a stand-in that fails with ERROR_NOT_READY for the chosen drive letters.
// The plugin itself carries no test hook; a module loaded again has its own imports back.
// Also reads and sets the process error mode, and gives every file an icon of its own (the
// platform here answers index 0 for every file): the plugin's SHGetFileInfoW, which asks only
// for files' own icons, answers 1000 plus the number of lookups so far. UI thread only.
#include <windows.h>
#include <shellapi.h>
#include <cstring>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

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

int ownIconLookups = 0;

DWORD_PTR WINAPI StandInSHGetFileInfoW(LPCWSTR, DWORD, SHFILEINFOW* info, UINT, UINT)
{
    ++ownIconLookups;
    if (info)
        info->iIcon = 1000 + ownIconLookups;
    return 1;
}

// Replaces every import of function by replacement in module; returns how many were replaced.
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

// testseams.OwnIcons(pluginPath) -> number of imports redirected
int OwnIcons(lua_State* L)
{
    HMODULE module = GetModuleHandleA(luaL_checkstring(L, 1));
    if (!module)
        return luaL_error(L, "the plugin is not loaded");
    lua_pushinteger(L, PatchImport(module, "SHGetFileInfoW", reinterpret_cast<void*>(StandInSHGetFileInfoW)));
    return 1;
}

// testseams.OwnIconLookups() -> the files' own icons looked up so far
int OwnIconLookups(lua_State* L)
{
    lua_pushinteger(L, ownIconLookups);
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
    static const luaL_Reg functions[] = {{"NotReadyDrives", NotReadyDrives}, {"ErrorMode", GetMode},
                                         {"SetErrorMode", SetMode},          {"OwnIcons", OwnIcons},
                                         {"OwnIconLookups", OwnIconLookups}, {nullptr, nullptr}};
    lua_newtable(L);
    luaL_register(L, nullptr, functions);
    return 1;
}
