// Shell resources of another shape than this platform's (whose shell library has neither the
// requester template nor the caption strings): the plugin's GetModuleHandleA of the shell
// library gives this module, whose resources stand in (ShellResources.rc), and its FindResourceA
// of template 1024 can be sent to 1025, a template of another shape. UI thread only.
#include "SeamsWin32.h"

namespace {

enum class Mode { Real, Fits, Other };
Mode mode = Mode::Real;

HMODULE SeamModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&SeamModule), &module);
    return module;
}

HMODULE WINAPI StandInGetModuleHandleA(LPCSTR name)
{
    if (mode != Mode::Real && name && lstrcmpiA(name, "shell32.dll") == 0)
        return SeamModule();
    return GetModuleHandleA(name);
}

HRSRC WINAPI StandInFindResourceA(HMODULE module, LPCSTR name, LPCSTR type)
{
    if (mode == Mode::Other && module == SeamModule() && type == RT_DIALOG && IS_INTRESOURCE(name) &&
        reinterpret_cast<ULONG_PTR>(name) == 1024)
        name = MAKEINTRESOURCEA(1025);
    return FindResourceA(module, name, type);
}

}   // namespace

int ShellResources(lua_State* L)
{
    const char* plugin = luaL_checkstring(L, 1);
    static const char* const modes[] = {"real", "fits", "other", nullptr};
    mode = static_cast<Mode>(luaL_checkoption(L, 2, nullptr, modes));
    HMODULE module = GetModuleHandleA(plugin);
    if (!module)
        return luaL_error(L, "the plugin %s is not loaded", plugin);
    lua_pushinteger(L,
                    PatchImport(module, "GetModuleHandleA", reinterpret_cast<void*>(StandInGetModuleHandleA)) +
                        PatchImport(module, "FindResourceA", reinterpret_cast<void*>(StandInFindResourceA)));
    return 1;
}
