// Volumes with other short names than the platform's under test: the plugin's imports of
// FindFirstFileW, FindNextFileW and GetShortPathNameW are redirected to stand-ins that report
// no short names, or one short name for every entry. UI thread only.
#include "SeamsWin32.h"
#include <cstring>

namespace {

enum class Mode { Real, None, Same };
Mode mode = Mode::Real;
wchar_t sameName[14] = L"";

void Adjust(WIN32_FIND_DATAW* entry)
{
    if (mode == Mode::None)
        entry->cAlternateFileName[0] = 0;
    else if (mode == Mode::Same)
        lstrcpynW(entry->cAlternateFileName, sameName, 14);
}

HANDLE WINAPI StandInFindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW entry)
{
    HANDLE search = FindFirstFileW(pattern, entry);
    if (search != INVALID_HANDLE_VALUE)
        Adjust(entry);
    return search;
}

BOOL WINAPI StandInFindNextFileW(HANDLE search, LPWIN32_FIND_DATAW entry)
{
    BOOL found = FindNextFileW(search, entry);
    if (found)
        Adjust(entry);
    return found;
}

DWORD WINAPI StandInGetShortPathNameW(LPCWSTR path, LPWSTR out, DWORD outCount)
{
    if (mode == Mode::Real)
        return GetShortPathNameW(path, out, outCount);
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        return 0;
    int length = lstrlenW(path);
    const wchar_t* tail = path;
    for (const wchar_t* c = path; *c; ++c)
        if (*c == L'\\')
            tail = c + 1;
    // "none": the long path itself; "same": its folder as given, then the one name
    int folder = static_cast<int>(tail - path);
    int wanted = mode == Mode::None ? length : folder + lstrlenW(sameName);
    if (static_cast<DWORD>(wanted) >= outCount || !out)
        return static_cast<DWORD>(wanted + 1);
    if (mode == Mode::None) {
        lstrcpyW(out, path);
        return static_cast<DWORD>(length);
    }
    std::memcpy(out, path, folder * sizeof(wchar_t));
    lstrcpyW(out + folder, sameName);
    return static_cast<DWORD>(wanted);
}

}   // namespace

int ShortNames(lua_State* L)
{
    const char* plugin = luaL_checkstring(L, 1);
    static const char* const modes[] = {"real", "none", "same", nullptr};
    mode = static_cast<Mode>(luaL_checkoption(L, 2, nullptr, modes));
    const char* name = luaL_optstring(L, 3, "");
    MultiByteToWideChar(CP_ACP, 0, name, -1, sameName, 14);
    HMODULE module = GetModuleHandleA(plugin);
    if (!module)
        return luaL_error(L, "the plugin %s is not loaded", plugin);
    int patched = PatchImport(module, "FindFirstFileW", reinterpret_cast<void*>(StandInFindFirstFileW)) +
        PatchImport(module, "FindNextFileW", reinterpret_cast<void*>(StandInFindNextFileW)) +
        PatchImport(module, "GetShortPathNameW", reinterpret_cast<void*>(StandInGetShortPathNameW));
    lua_pushinteger(L, patched);
    return 1;
}
