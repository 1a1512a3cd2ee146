// The script callback: SetCallback, protected delivery of events, the error box and the modal
// message box. Runs on the thread that owns the windows and runs the scripts.
#include "events/CallbackWin32.h"
#include "core/InstanceLookupWin32.h"
#include "events/CallbackError.h"
#include "events/CallbackLookup.h"
#include "events/EventThread.h"
#include "core/InstanceProperties.h"
#include "winlib/ModuleWin32.h"
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
// Windows disabled by open message boxes; each entry names the box that disabled it.
struct DisabledWindow {
    DWORD thread;
    HWND window;
    unsigned box;
};
constexpr std::size_t DisabledCapacity = 256;
DisabledWindow disabledWindows[DisabledCapacity];
std::size_t disabledCount = 0;
unsigned lastBox = 0;
unsigned openBoxes = 0;

struct DisableContext {
    DWORD thread;
    HWND foreground;
    unsigned box;
};

BOOL CALLBACK DisableThreadWindow(HWND window, LPARAM parameter) noexcept
{
    auto* context = reinterpret_cast<DisableContext*>(parameter);
    if (GetWindowThreadProcessId(window, nullptr) != context->thread || !IsWindowVisible(window) ||
        !IsWindowEnabled(window) || window == context->foreground)
        return TRUE;
    if (disabledCount == DisabledCapacity)
        return TRUE;   // a window that cannot be recorded is left enabled
    disabledWindows[disabledCount++] = {context->thread, window, context->box};
    EnableWindow(window, FALSE);
    return TRUE;
}

// Re-enables the windows that this box disabled; windows of earlier, still open boxes stay.
void EnableBoxWindows(DWORD thread, unsigned box)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < disabledCount; ++i) {
        const DisabledWindow entry = disabledWindows[i];
        if (entry.thread == thread && entry.box == box)
            EnableWindow(entry.window, TRUE);
        else
            disabledWindows[kept++] = entry;
    }
    disabledCount = kept;
}

}

// Stores a copy of callbackName on the instance's container; the old copy is released only
// once the new one is in place, so without memory the old callback stays in force.
void StoreCallbackName(const char* objectName, const char* callbackName)
{
    std::int32_t container = FindContainer(objectName);
    if (!IsLiveControl(container))
        return;
    HWND window = ControlWindow(container);
    char* copy = ModuleCopyText(callbackName);
    if (!copy)
        return;
    void* old = GetPropA(window, CallbackProperty);
    if (!SetPropA(window, CallbackProperty, copy)) {
        ModuleFree(copy);
        return;
    }
    ModuleFree(old);
}

int ModalMessageBox(const char* caption, const char* text, UINT type)
{
    DisableContext context{GetCurrentThreadId(), GetForegroundWindow(), ++lastBox};
    EnumWindows(DisableThreadWindow, reinterpret_cast<LPARAM>(&context));
    HWND owner = nullptr;
    DWORD process = 0;
    if (context.foreground && GetWindowThreadProcessId(context.foreground, &process) &&
        process == GetCurrentProcessId())
        owner = context.foreground;
    ++openBoxes;
    int result = MessageBoxA(owner, text, caption, type);
    --openBoxes;
    EnableBoxWindows(context.thread, context.box);
    return result;
}

bool ModalMessageBoxOpen()
{
    return openBoxes != 0;
}

void ShowCallbackError(const char* callbackName, const char* errorText, RaisedValue raised)
{
    const char* name = callbackName ? callbackName : "";
    const char* error = errorText ? errorText : "";
    std::size_t length = ComposeCallbackErrorMessage(name, error, nullptr, 0, raised);
    auto* message = static_cast<char*>(ModuleAlloc(length + 1));
    char fallback[1024];   // only when memory cannot be had: the message is cut
    char* text = message ? message : fallback;
    ComposeCallbackErrorMessage(name, error, text, message ? length + 1 : sizeof fallback, raised);
    ModalMessageBox(CallbackErrorCaption, text, MB_OK);
    ModuleFree(message);
}

namespace {
struct EventCall {
    const char* callbackName;
    const char* objectName;
    const char* eventName;
    const char* argument;
};

// The value's __tostring result, or nil when it has no such metamethod.
int CallToString(lua_State* L) noexcept
{
    if (!lua_getmetatable(L, 1))
        return 0;
    lua_pushstring(L, "__tostring");
    lua_rawget(L, -2);
    if (lua_type(L, -1) == LUA_TNIL)
        return 0;
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    return 1;
}

// Pushes the text of an error value that is neither a string nor a number, as Lua's own
// interpreter words it: its __tostring result when that gives a string without raising, else
// "(error object is a <type> value)".
const char* DescribeErrorValue(lua_State* L, int index)
{
    lua_pushcfunction(L, CallToString);
    lua_pushvalue(L, index);
    if (lua_pcall(L, 1, 1, 0) == 0 && lua_isstring(L, -1))
        return lua_tolstring(L, -1, nullptr);
    lua_settop(L, -2);
    return lua_pushfstring(L, "(error object is a %s value)", lua_typename(L, lua_type(L, index)));
}

// The protected part of InvokeCallback, on the instance's thread. Every Lua call of an event
// is made here: the lookup may run metamethods, any push may run a collection step whose
// finalizers raise, and any allocation may fail; none may leave the window procedure that
// reports the event by a long jump.
int CallCallback(lua_State* L) noexcept
{
    const auto* call = static_cast<const EventCall*>(lua_touserdata(L, 1));
    LookUpCallback(L, call->callbackName);
    if (lua_type(L, -1) != LUA_TFUNCTION)
        return 0;   // no such function: the event is dropped
    lua_pushstring(L, call->objectName);
    lua_pushstring(L, call->eventName);
    lua_pushstring(L, call->argument);
    if (lua_pcall(L, 3, 0, 0) != 0) {
        int error = lua_gettop(L);
        if (lua_isstring(L, error))   // a number is a string to Lua
            ShowCallbackError(call->callbackName, lua_tolstring(L, error, nullptr));
        else
            ShowCallbackError(call->callbackName, DescribeErrorValue(L, error), RaisedValue::Description);
    }
    return 0;
}
}

void InvokeCallback(lua_State* L, const char* callbackName, const char* objectName, const char* eventName,
                    const char* argument)
{
    EventCall call{callbackName ? callbackName : "", objectName ? objectName : "", eventName ? eventName : "",
                   argument ? argument : ""};
    RunOnEventThread(L, CallCallback, &call);   // fails only outside the callback: the event is dropped
}
