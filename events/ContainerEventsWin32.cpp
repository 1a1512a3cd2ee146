// Container window event translation. Runs on the thread that owns the windows; callbacks run
// synchronously inside this procedure and may do anything, including destroying the instance,
// so nothing read before a callback is trusted after it.
//
// The container also sees the list's questions for every cell it paints (owner data): a
// message is first classified, and only an event reads the instance's properties.
#include "events/ContainerEventsWin32.h"
#include "core/InstanceLookupWin32.h"
#include "events/CallbackWin32.h"
#include "events/DroppedFiles.h"
#include "events/DroppedFilesWin32.h"
#include "events/EventTable.h"
#include "events/EventThread.h"
#include "events/HostResizeWin32.h"
#include "core/InstanceProperties.h"
#include "events/ProcedureTable.h"
#include "filelist/FileListTypes.h"
#include "filelist/ListChangesWin32.h"
#include "filelist/rows/ListViewStateWin32.h"
#include "filelist/rows/RowPath.h"
#include "filelist/rows/RowPathWin32.h"
#include "winlib/ModuleWin32.h"
#include "winlib/SubclassWin32.h"
#include <commctrl.h>

static_assert(ClickCode == static_cast<std::int32_t>(NM_CLICK) &&
                  DoubleClickCode == static_cast<std::int32_t>(NM_DBLCLK) &&
                  ReturnCode == static_cast<std::int32_t>(NM_RETURN) &&
                  RightClickCode == static_cast<std::int32_t>(NM_RCLICK) &&
                  RightDoubleClickCode == static_cast<std::int32_t>(NM_RDBLCLK) &&
                  SetFocusCode == static_cast<std::int32_t>(NM_SETFOCUS) &&
                  KillFocusCode == static_cast<std::int32_t>(NM_KILLFOCUS) &&
                  ColumnClickCode == static_cast<std::int32_t>(LVN_COLUMNCLICK) &&
                  KeyDownCode == static_cast<std::int32_t>(LVN_KEYDOWN),
              "the event table's notification codes are the platform's");

namespace {
ProcedureTable containerProcedures = {};

WNDPROC PreviousProcedure(HWND window)
{
    std::uintptr_t remembered = RememberedProcedure(containerProcedures, reinterpret_cast<std::uintptr_t>(window));
    if (remembered)
        return reinterpret_cast<WNDPROC>(remembered);
    return KeptProcedure(window, OldContainerProcProperty);
}

LRESULT CallPrevious(WNDPROC previous, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallPreviousProcedure(previous, ContainerEventProc, window, message, wParam, lParam);
}

lua_State* InstanceState(HWND window)
{
    return static_cast<lua_State*>(GetPropA(window, LuaStateProperty));
}

// A heap copy of a text property (nullptr for an absent one); false when memory cannot be had.
bool CopyTextProperty(HWND window, const char* name, char** copy)
{
    const char* text = static_cast<const char*>(GetPropA(window, name));
    *copy = text ? ModuleCopyText(text) : nullptr;
    return !text || *copy;
}

// One event to the instance's callback, with the names as they are now.
void DeliverEvent(HWND window, lua_State* L, const char* eventName, const char* argument)
{
    char* callbackName = nullptr;
    char* objectName = nullptr;
    if (CopyTextProperty(window, CallbackProperty, &callbackName) &&
        CopyTextProperty(window, ObjectNameProperty, &objectName))
        InvokeCallback(L, callbackName ? callbackName : "", objectName ? objectName : "", eventName, argument);
    ModuleFree(callbackName);
    ModuleFree(objectName);
}

bool IsListHeader(std::int32_t listControl, HWND sender)
{
    if (!IsLiveControl(listControl))
        return false;
    HWND list = ControlWindow(listControl);
    return sender && sender != list && ListHeader(list) == sender;
}

// Index of the header item under the cursor, -1 if none.
std::int32_t HeaderItemUnderCursor(HWND header)
{
    HDHITTESTINFO hit = {};
    if (!GetCursorPos(&hit.pt) || !ScreenToClient(header, &hit.pt))
        return -1;
    return static_cast<std::int32_t>(SendMessageA(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
}

// True when an event was delivered (the callback may then have changed anything).
bool HandleNotify(HWND window, const NMHDR* header)
{
    auto code = static_cast<std::int32_t>(header->code);
    ScriptEvent event = EventForNotification(code, false);
    if (!event.name)
        return false;   // not an event: nothing more is read
    if ((code == SetFocusCode || code == KillFocusCode) && ModalMessageBoxOpen())
        return false;   // the plugin's own box took or gave back the focus
    lua_State* L = InstanceState(window);
    if (!L)
        return false;
    std::int32_t list = NumberProperty(window, ExplorerProperty);
    if (code == RightClickCode && IsListHeader(list, header->hwndFrom))
        event = EventForNotification(code, true);
    char argument[RowPathSize] = "";
    switch (event.argument) {
    case EventArgument::Empty:
        break;
    case EventArgument::SelectedPath:
        SelectedRowPath(list, argument, sizeof argument);
        break;
    case EventArgument::ColumnIndex:
        FormatNumberText(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem, argument, sizeof argument);
        break;
    case EventArgument::HeaderHit:
        FormatNumberText(HeaderItemUnderCursor(header->hwndFrom), argument, sizeof argument);
        break;
    case EventArgument::KeyCode:
        FormatNumberText(static_cast<std::int16_t>(reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey), argument,
                         sizeof argument);
        break;
    }
    DeliverEvent(window, L, event.name, argument);
    return true;
}

// The changes a ReportChanges list noted in the last turn: the folder first, then the selection
// in it, each argument as it is when its event is delivered.
void DeliverListChanges(HWND window, std::int32_t list)
{
    lua_State* L = InstanceState(window);
    if (!L || NumberProperty(window, ExplorerProperty) != list)
        return;   // a message of an earlier list of this container
    std::uint8_t due = TakeListChanges(list);
    if (due & FolderChange) {
        char folder[PathBufferSize];
        ControlText(list, folder, sizeof folder);
        DeliverEvent(window, L, "OnFolderChanged", folder);
        if (!IsWindow(window) || InstanceState(window) != L || NumberProperty(window, ExplorerProperty) != list)
            return;
    }
    if (due & SelectionChange) {
        char path[RowPathSize];
        SelectedRowPath(list, path, sizeof path);
        DeliverEvent(window, L, "OnSelectionChanged", path);
    }
}

// One "OnDropFile" per name. A callback may end the instance (the rest is dropped) or run a
// message loop in which a new drop arrives (its own hand-out then empties the list).
void HandleDrop(HWND window, HDROP drop)
{
    CollectDroppedFiles(drop);
    for (;;) {
        const char* next = NextDroppedFile();
        if (!next)
            return;
        lua_State* L = IsWindow(window) ? InstanceState(window) : nullptr;
        if (!L) {
            ResetDroppedFiles();
            return;
        }
        char* name = ModuleCopyText(next);   // the list may change while the callback runs
        if (name)
            DeliverEvent(window, L, "OnDropFile", name);
        ModuleFree(name);
    }
}

// WM_DESTROY: the instance leaves the registry, its event thread and copies and properties go,
// the list is destroyed, and a host that is not itself being destroyed gets its own procedure back.
// "OldContainerProc" stays for the window's last messages.
void DismantleInstance(HWND window)
{
    std::int32_t list = NumberProperty(window, ExplorerProperty);
    if (HWND host = GetParent(window))
        ReleaseHostWindow(host, NumberProperty(window, ContainerProperty));
    RemoveInstance(list);
    ReleaseEventThread(InstanceState(window));   // at once, or when the event running on it returns
    ModuleFree(GetPropA(window, ObjectNameProperty));
    ModuleFree(GetPropA(window, CallbackProperty));
    RemovePropA(window, ObjectNameProperty);
    RemovePropA(window, CallbackProperty);
    RemovePropA(window, LuaStateProperty);
    RemovePropA(window, ExplorerProperty);
    RemovePropA(window, ContainerProperty);
    if (IsLiveControl(list))
        FreeControl(list);
}
}

void HookContainerWindow(HWND window)
{
    WNDPROC previous = InstallProcedure(window, ContainerEventProc, OldContainerProcProperty);
    RememberProcedure(containerProcedures, reinterpret_cast<std::uintptr_t>(window),
                      reinterpret_cast<std::uintptr_t>(previous));
}

LRESULT CALLBACK ContainerEventProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    WNDPROC previous = PreviousProcedure(window);
    switch (message) {
    case WM_NOTIFY:
        if (lParam && HandleNotify(window, reinterpret_cast<const NMHDR*>(lParam)) && !IsWindow(window))
            return 0;   // the callback destroyed the instance: the notification has no receiver left
        break;
    case WM_DROPFILES:
        if (InstanceState(window)) {
            HandleDrop(window, reinterpret_cast<HDROP>(wParam));
            if (!IsWindow(window))
                return 0;
        }
        break;
    case ListChangesMessage:
        if (InstanceState(window)) {
            DeliverListChanges(window, static_cast<std::int32_t>(wParam));
            if (!IsWindow(window))
                return 0;
        }
        break;
    case WM_DESTROY:
        if (InstanceState(window))
            DismantleInstance(window);
        break;
    case WM_NCDESTROY: {
        LRESULT result = CallPrevious(previous, window, message, wParam, lParam);
        ForgetProcedure(containerProcedures, reinterpret_cast<std::uintptr_t>(window));
        return result;
    }
    default:
        break;
    }
    return CallPrevious(previous, window, message, wParam, lParam);
}
