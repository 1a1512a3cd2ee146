// hostsim: plays the host application for the plugin. Loads the module, creates the Lua state
// with the host's services and the Host test helpers, shows the page window and runs a script.
// Exit code: 0 the script finished, 1 it raised, 2 usage or load error, 3 a crash.
#include "hostsim/Allocation.h"
#include "hostsim/Files.h"
#include "hostsim/ListReading.h"
#include "hostsim/MessageBoxes.h"
#include "hostsim/Objects.h"
#include "hostsim/PageMessages.h"
#include "hostsim/Paths.h"
#include "hostsim/Plugin.h"
#include "hostsim/Pump.h"
#include "hostsim/Services.h"
#include "hostsim/TestList.h"
#include "hostsim/UiDriving.h"
#include "hostsim/WindowQueries.h"
#include <commctrl.h>
#include <cstdio>
#include <string>

namespace {

constexpr int ExitScriptError = 1;
constexpr int ExitUsage = 2;
constexpr int ExitCrash = 3;

// A fault anywhere (the plugin included) ends the process at once with a line on stderr, so
// that no crash dialog can hold a test run.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* exception)
{
    const EXCEPTION_RECORD* record = exception->ExceptionRecord;
    HMODULE module = nullptr;
    char moduleName[MAX_PATH] = "?";
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(record->ExceptionAddress), &module))
        GetModuleFileNameA(module, moduleName, sizeof moduleName);
    std::fprintf(stderr, "hostsim: crash: exception 0x%08lX at %p (%s+0x%lX)\n",
                 static_cast<unsigned long>(record->ExceptionCode), record->ExceptionAddress, moduleName,
                 static_cast<unsigned long>(static_cast<const char*>(record->ExceptionAddress) -
                                            reinterpret_cast<const char*>(module)));
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), ExitCrash);
    return EXCEPTION_EXECUTE_HANDLER;
}

void InstallHostHelpers(lua_State* L)
{
    lua_newtable(L);
    RegisterObjectFunctions(L);
    RegisterWindowQueryFunctions(L);
    RegisterListReadingFunctions(L);
    RegisterUiDrivingFunctions(L);
    RegisterPumpFunctions(L);
    RegisterMessageBoxFunctions(L);
    RegisterPageMessageFunctions(L);
    RegisterFileFunctions(L);
    RegisterPluginFunctions(L);
    RegisterTestListFunctions(L);
    RegisterAllocationFunctions(L);
    lua_setglobal(L, "Host");
}

void SetScriptGlobals(lua_State* L, const std::string& script, int argc, char** argv)
{
    lua_createtable(L, argc > 3 ? argc - 3 : 0, 1);
    lua_pushstring(L, script.c_str());
    lua_rawseti(L, -2, 0);
    for (int i = 3; i < argc; ++i)
    {
        lua_pushstring(L, argv[i]);
        lua_rawseti(L, -2, i - 2);
    }
    lua_setglobal(L, "arg");
    lua_pushstring(L, FolderOf(script).c_str());
    lua_setglobal(L, "SCRIPT_DIR");
}

int Traceback(lua_State* L)
{
    if (!lua_isstring(L, 1))   // keep non-string error values as they are
        return 1;
    lua_getglobal(L, "debug");
    lua_getfield(L, -1, "traceback");
    lua_pushvalue(L, 1);
    lua_pushnumber(L, 2);
    lua_call(L, 2, 1);
    return 1;
}

int RunScript(lua_State* L, const std::string& script)
{
    lua_pushcfunction(L, Traceback);
    if (luaL_loadfile(L, script.c_str()) != 0)
    {
        std::fprintf(stderr, "hostsim: %s\n", lua_tostring(L, -1));
        return ExitScriptError;
    }
    if (lua_pcall(L, 0, 0, -2) != 0)
    {
        const char* message = lua_tostring(L, -1);
        std::fprintf(stderr, "hostsim: script error: %s\n", message ? message : "(error object is not a string)");
        return ExitScriptError;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: hostsim <plugin.lmd> <script.lua> [args...]\n");
        return ExitUsage;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    SetUnhandledExceptionFilter(ReportCrash);
    // Programs the plugin starts (a help browser) must not keep our output pipes open.
    for (DWORD standard : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE})
        SetHandleInformation(GetStdHandle(standard), HANDLE_FLAG_INHERIT, 0);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    std::string pluginPath = WindowsPathOf(argv[1]);
    std::string script = WindowsPathOf(argv[2]);
    if (GetFileAttributesA(script.c_str()) == INVALID_FILE_ATTRIBUTES)
    {
        std::fprintf(stderr, "hostsim: cannot find the script %s\n", script.c_str());
        return ExitUsage;
    }

    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    InstallMessageBoxHook();
    if (!CreatePageWindow(GetModuleHandleA(nullptr)))
    {
        std::fprintf(stderr, "hostsim: cannot create the page window (error %d)\n", static_cast<int>(GetLastError()));
        return ExitUsage;
    }
    std::string failure;
    if (!LoadPluginModule(pluginPath, failure))
    {
        std::fprintf(stderr, "hostsim: %s\n", failure.c_str());
        DestroyHostWindows();
        return ExitUsage;
    }

    lua_State* L = NewScriptState();
    luaL_openlibs(L);
    SetScriptState(L);
    InstallHostServices(L);
    InstallHostHelpers(L);
    SetScriptGlobals(L, script, argc, argv);
    SetDefaultTempName(BaseNameOf(script).c_str());
    PumpMessages(0);

    int exitCode = ExitUsage;
    if (RegisterPluginActions(L))
        exitCode = RunScript(L, script);

    // As the host closes a page: its windows go first (the plugin's instances with them),
    // then the state, then the module.
    DestroyHostWindows();
    PumpMessages(0);
    if (exitCode == 0)   // a failed run keeps its fixtures for a look
        RemoveTempDirs();
    lua_close(L);
    FreePluginModule();
    RemoveMessageBoxHook();
    std::fflush(stdout);
    std::fflush(stderr);
    return exitCode;
}
