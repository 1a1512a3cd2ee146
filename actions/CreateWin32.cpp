// Tovelgrid.Create: builds a container and a file list inside a host list box and wires the
// two window procedures that carry the instance. Runs on the script thread, which owns the
// host's windows.
#include "actions/CreateFlags.h"
#include "actions/HeapTextWin32.h"
#include "actions/HostObject.h"
#include "core/InstanceLookupWin32.h"
#include "core/ScriptFrame.h"
#include "actions/ScriptFunctions.h"
#include "events/EventThread.h"
#include "events/InstanceEventsWin32.h"
#include "filelist/FileListWin32.h"
#include "winlib/ModuleWin32.h"
#include "winlib/ContainerWin32.h"
#include "winlib/WindowLibraryWin32.h"

namespace {
constexpr std::int32_t CreationWindowNumber = 0;
constexpr std::uint32_t InvisibleWindow = 0x10000000;

struct CreateRequest {
    lua_State* eventThread;
    const char* objectName;
    const char* path;
    const char* pattern;
    std::uint32_t flags;
    HWND host;
};

// The creation steps between the script's checks and its result; no Lua calls. Returns the
// error code to report (0 for none), sets *created, and sets *attached once the instance's
// windows own the event thread.
int CreateInstance(const CreateRequest& request, bool* created, bool* attached)
{
    *created = false;
    *attached = false;
    RECT client = {};
    GetClientRect(request.host, &client);
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    if (!OpenCreationWindow(CreationWindowNumber, 0, 0, 0, 0, "", InvisibleWindow))
        return 0;
    std::int32_t container = CreateContainer(AnyControlNumber, 0, 0, width, height);
    if (!container) {
        CloseCreationWindow(CreationWindowNumber);
        return 0;
    }
    char* text = JoinTextsOnHeap(request.path, request.pattern);
    std::int32_t list = text ? CreateFileList(AnyControlNumber, 0, 0, width, height, text, request.flags) : 0;
    ModuleFree(text);
    char* nameCopy = list ? ModuleCopyText(request.objectName) : nullptr;
    CloseContainerAsParent();
    if (!nameCopy) {   // the temporary window takes container and list with it
        CloseCreationWindow(CreationWindowNumber);
        return CouldNotCreateError;
    }
    HWND window = ControlWindow(container);
    if (!AttachInstanceEvents(request.host, window, request.eventThread, nameCopy, list, container)) {
        ModuleFree(nameCopy);
        CloseCreationWindow(CreationWindowNumber);
        return CouldNotCreateError;
    }
    *attached = true;
    SetParent(window, request.host);
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW);
    bool recorded = AddInstance(list, request.objectName, container);
    if (!recorded)
        DestroyWindow(window);   // unreachable by name: dismantled at once
    CloseCreationWindow(CreationWindowNumber);
    *created = recorded;
    return recorded ? 0 : CouldNotCreateError;
}
}

extern "C" int Tovelgrid_Create(lua_State* L) noexcept
{
    EnsureModuleStarted();
    ResetHostLastError(L);
    CheckArgCount(L, 1);
    CreateRequest request = {};
    request.objectName = CheckStringArg(L, 1);
    request.path = lua_isstring(L, 2) ? lua_tostring(L, 2) : "";
    request.pattern = lua_isstring(L, 3) ? lua_tostring(L, 3) : "*.*";
    request.flags = lua_type(L, 4) == LUA_TTABLE ? ReadCreateFlags(L, 4) : 0;
    int type = GetHostObjectType(L, request.objectName);
    if (type == ListBoxObjectType)
        request.host = reinterpret_cast<HWND>(GetHostWindowHandle(L, "ListBox", request.objectName));
    bool created = false;
    int error = InvalidHostObjectError;
    if (request.host && IsWindow(request.host)) {
        // The last Lua call before windows exist; the thread lets a Create inside a coroutine
        // outlive the coroutine.
        request.eventThread = NewEventThread(L);
        bool attached = false;
        error = request.eventThread ? CreateInstance(request, &created, &attached) : CouldNotCreateError;
        if (!attached)
            ReleaseEventThread(request.eventThread);
    }
    if (error)
        SetHostLastError(L, error);
    lua_pushboolean(L, created);
    return 1;
}
