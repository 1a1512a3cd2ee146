// hostsim: plays the host application for the plugin. Loads the module, creates the Lua state
// with the host's services and the Host test helpers, shows the page window and runs a script.
// Exit code: 0 the script finished, 1 it raised (or, with --fail-on-callback-error, the plugin
// showed a callback error box; with --fail-on-warning, strict mode warned), 2 usage or load
// error, 3 a crash.
#include "hostsim/Allocation.h"
#include "hostsim/Devices.h"
#include "hostsim/Files.h"
#include "hostsim/ListReading.h"
#include "hostsim/MessageBoxes.h"
#include "hostsim/Objects.h"
#include "hostsim/PageMessages.h"
#include "hostsim/Paths.h"
#include "hostsim/Plugin.h"
#include "hostsim/Pump.h"
#include "hostsim/Screenshot.h"
#include "hostsim/Services.h"
#include "hostsim/Strict.h"
#include "hostsim/TestLibrary.h"
#include "hostsim/TestList.h"
#include "hostsim/UiDriving.h"
#include "hostsim/WideNames.h"
#include "hostsim/WindowQueries.h"
#include <commctrl.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

int HostRunState(lua_State* L);

void RegisterStateFunctions(lua_State* L)
{
    static const luaL_Reg functions[] = {{"RunState", HostRunState}, {nullptr, nullptr}};
    AddFunctions(L, functions);
}

// The Host helpers by topic; --help lists them in this order.
struct HelperGroup {
    const char* topic;
    void (*registerFunctions)(lua_State* L);
};

constexpr HelperGroup helperGroups[] = {
    {"objects", RegisterObjectFunctions},
    {"windows", RegisterWindowQueryFunctions},
    {"list reading", RegisterListReadingFunctions},
    {"driving", RegisterUiDrivingFunctions},
    {"pumping", RegisterPumpFunctions},
    {"message boxes", RegisterMessageBoxFunctions},
    {"page messages", RegisterPageMessageFunctions},
    {"screenshots", RegisterScreenshotFunctions},
    {"files", RegisterFileFunctions},
    {"plugin", RegisterPluginFunctions},
    {"own list view", RegisterTestListFunctions},
    {"wide names", RegisterWideNameFunctions},
    {"allocation", RegisterAllocationFunctions},
    {"devices and traces", RegisterDeviceFunctions},
    {"states", RegisterStateFunctions},
};

void InstallHostHelpers(lua_State* L)
{
    lua_newtable(L);
    for (const HelperGroup& group : helperGroups)
        group.registerFunctions(L);
    lua_setglobal(L, "Host");
}

// Host.RunState(code, ...) -> true, or false and the error: a second Lua state as a host makes
// one (services, Host helpers, the plugin registered in it) runs code with the arguments, and
// is closed, which is the module's chance to shut down if no other registered state is open.
int HostRunState(lua_State* L)
{
    const char* code = luaL_checkstring(L, 1);
    int argCount = lua_gettop(L) - 1;
    lua_State* other = luaL_newstate();
    if (!other)
        return luaL_error(L, "Host.RunState: no memory for a state");
    luaL_openlibs(other);
    InstallHostServices(other);
    InstallHostHelpers(other);
    InstallTestLibrary(other);
    bool ok = RegisterPluginActions(other, true) && luaL_loadstring(other, code) == 0;
    if (ok) {
        for (int i = 2; i <= argCount + 1; ++i)
            lua_pushstring(other, lua_tostring(L, i));
        ok = lua_pcall(other, argCount, 0, 0) == 0;
    }
    std::string error = ok || !lua_isstring(other, -1) ? "" : lua_tostring(other, -1);
    lua_close(other);
    lua_pushboolean(L, ok);
    lua_pushstring(L, error.c_str());
    return 2;
}

// The sorted keys of the table on top of the stack (the table stays).
std::vector<std::string> SortedKeys(lua_State* L)
{
    std::vector<std::string> keys;
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TSTRING)
            keys.emplace_back(lua_tostring(L, -1));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// "  topic: a, b, c" wrapped at 100 columns, continuation lines indented.
void PrintNames(const char* topic, const std::vector<std::string>& names)
{
    std::string line = std::string("  ") + topic + ":";
    const std::size_t indent = 4;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string piece = names[i] + (i + 1 < names.size() ? "," : "");
        if (line.size() + 1 + piece.size() > 100) {
            std::printf("%s\n", line.c_str());
            line = std::string(indent - 1, ' ');
        }
        line += " " + piece;
    }
    std::printf("%s\n", line.c_str());
}

// One screen: the usage, the options and every Host helper and test-library function by name.
void PrintHelp()
{
    std::printf("usage: hostsim [options] <plugin.lmd> <script.lua> [args...]\n"
                "Plays the host application: loads the plugin, shows a page window (800x600), registers the\n"
                "plugin in a Lua 5.1 state with the host's services and runs the script (arg[1..], SCRIPT_DIR).\n"
                "options:\n"
                "  --fail-on-callback-error  exit 1 when the plugin showed a callback error box\n"
                "  --dialog                  the page is a dialog: a default OK button, IsDialogMessage\n"
                "  --trace                   print the plugin's trace lines (OutputDebugString) to stderr\n"
                "  --strict                  a line on stderr for each plugin call that is probably a mistake\n"
                "  --fail-on-warning         --strict, and exit 1 when it warned\n"
                "  --help                    this text\n"
                "exit: 0 done, 1 the script raised, 2 usage or load error, 3 a crash. Every message box is\n"
                "printed to stderr as it appears (hostsim: message box \"caption\": text), recorded and closed.\n"
                "host services: _tblErrorMessages, Application.GetLastError/SetLastError/ResetLastError,\n"
                "  Debug.GetSyntaxErrorString/Print/ShowWindow, Page.GetObjectType, DialogEx.GetObjectType,\n"
                "  ListBox.GetProperties, Dialog.Message\n"
                "Host helpers (docs/hostsim.md describes each):\n");
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    for (const HelperGroup& group : helperGroups) {
        lua_newtable(L);
        group.registerFunctions(L);
        PrintNames(group.topic, SortedKeys(L));
        lua_pop(L, 1);
    }
    std::printf("test library: local T = require(\"%s\")\n", TestLibraryModule);
    if (PushTestLibrary(L) && lua_istable(L, -1))
        PrintNames("T", SortedKeys(L));
    lua_close(L);
}

void SetScriptGlobals(lua_State* L, const std::string& script, int argCount, char** args)
{
    lua_createtable(L, argCount, 1);
    lua_pushstring(L, script.c_str());
    lua_rawseti(L, -2, 0);
    for (int i = 0; i < argCount; ++i) {
        lua_pushstring(L, args[i]);
        lua_rawseti(L, -2, i + 1);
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
    if (luaL_loadfile(L, script.c_str()) != 0) {
        std::fprintf(stderr, "hostsim: %s\n", lua_tostring(L, -1));
        return ExitScriptError;
    }
    if (lua_pcall(L, 0, 0, -2) != 0) {
        const char* message = lua_tostring(L, -1);
        std::fprintf(stderr, "hostsim: script error: %s\n", message ? message : "(error object is not a string)");
        return ExitScriptError;
    }
    return 0;
}

}   // namespace

int main(int argc, char** argv)
{
    // Options come before the plugin; everything after the script belongs to the script.
    bool failOnCallbackError = false;
    bool dialogPage = false;
    bool trace = false;
    bool strict = false;
    bool failOnWarning = false;
    int first = 1;
    for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
        if (std::strcmp(argv[first], "--help") == 0) {
            PrintHelp();
            return 0;
        }
        if (std::strcmp(argv[first], "--fail-on-callback-error") == 0)
            failOnCallbackError = true;
        else if (std::strcmp(argv[first], "--dialog") == 0)
            dialogPage = true;
        else if (std::strcmp(argv[first], "--trace") == 0)
            trace = true;
        else if (std::strcmp(argv[first], "--strict") == 0)
            strict = true;
        else if (std::strcmp(argv[first], "--fail-on-warning") == 0)
            strict = failOnWarning = true;
        else if (std::strcmp(argv[first], "--") == 0) {
            ++first;
            break;
        } else {
            std::fprintf(stderr, "hostsim: unknown option %s (see hostsim --help)\n", argv[first]);
            return ExitUsage;
        }
    }
    if (argc - first < 2) {
        std::fprintf(stderr, "usage: hostsim [options] <plugin.lmd> <script.lua> [args...]  (hostsim --help)\n");
        return ExitUsage;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    SetUnhandledExceptionFilter(ReportCrash);
    // Programs the plugin starts (a help browser) must not keep our output pipes open.
    for (DWORD standard : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE})
        SetHandleInformation(GetStdHandle(standard), HANDLE_FLAG_INHERIT, 0);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    InstallTraceCatcher(trace);
    std::string pluginPath = WindowsPathOf(argv[first]);
    std::string script = WindowsPathOf(argv[first + 1]);
    if (GetFileAttributesA(script.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::fprintf(stderr, "hostsim: cannot find the script %s\n", script.c_str());
        return ExitUsage;
    }

    // With its manifest hostsim is a host that uses common controls version 6 itself; without it,
    // one that leaves the common controls to the plugin until its own list view needs them.
    if (HasOwnManifest())
        InitHostCommonControls();
    InstallMessageBoxHook();
    if (!CreatePageWindow(GetModuleHandleA(nullptr), dialogPage)) {
        std::fprintf(stderr, "hostsim: cannot create the page window (error %d)\n", static_cast<int>(GetLastError()));
        return ExitUsage;
    }
    std::string failure;
    if (!LoadPluginModule(pluginPath, failure)) {
        std::fprintf(stderr, "hostsim: %s\n", failure.c_str());
        DestroyHostWindows();
        return ExitUsage;
    }

    lua_State* L = NewScriptState();
    luaL_openlibs(L);
    SetScriptState(L);
    InstallHostServices(L);
    InstallHostHelpers(L);
    InstallTestLibrary(L);
    SetScriptGlobals(L, script, argc - first - 2, argv + first + 2);
    SetDefaultTempName(BaseNameOf(script).c_str());
    PumpMessages(0);

    if (strict)   // before registration: the threads the plugin makes inherit the hook
        InstallStrictChecks(L);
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
    if (failOnCallbackError && CallbackErrorBoxCount() > 0 && exitCode == 0) {
        std::fprintf(stderr, "hostsim: %d callback error box(es) appeared\n", CallbackErrorBoxCount());
        exitCode = ExitScriptError;
    }
    if (StrictWarningCount() > 0) {
        std::fprintf(stderr, "hostsim: %d strict warning(s)\n", StrictWarningCount());
        if (failOnWarning && exitCode == 0)
            exitCode = ExitScriptError;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    return exitCode;
}
