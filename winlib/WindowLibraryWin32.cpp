// The window library: the control and window registries, the creation context, attaching a
// control (the generic control procedure), the library's top-level creation windows and the
// routing of a parent's messages to the control that sent them. The container window kind
// lives in ContainerWin32.cpp. Everything runs on the thread that owns the windows.
#include "winlib/WindowLibraryWin32.h"
#include <ole2.h>
#include <commctrl.h>
#include <cstdio>
#include "winlib/ActivationContextWin32.h"
#include "winlib/ContainerWin32.h"
#include "winlib/SubclassWin32.h"
#include "winlib/ControlRegistry.h"
#include "winlib/ModuleWin32.h"

namespace {

constexpr char ControlNumberProperty[] = "TovelControlNumber";
constexpr char WindowNumberProperty[] = "TovelWindowNumber";
constexpr int MaxParentDepth = 32;
constexpr int TopLevelWindowSlots = 16;
constexpr int FixedControlSlots = 50;

ControlRegistry controls;   // trivially constructed; Init and Shutdown bracket its life
ControlRegistry windows;

struct CreationContext {
    HWND currentParent;
    HFONT font;
    HWND earlierParents[MaxParentDepth];
    int depth;
};
CreationContext creation;

// What a top-level window of the library owns besides its window (slot's controlRecord).
struct TopLevelRecord {
    HACCEL accelerators;
};

const RegistryAllocator moduleMemory = {ModuleAlloc, ModuleFree};

constexpr int MaxRoutedMessages = 8;
std::uint32_t routedMessages[MaxRoutedMessages];
int routedCount = 0;

bool IsRoutedBySender(UINT message)
{
    for (int i = 0; i < routedCount; ++i)
        if (routedMessages[i] == message)
            return true;
    return false;
}

void WindowClassName(std::int32_t number, char* out, std::size_t outSize)
{
    std::snprintf(out, outSize, "WindowClass_%d", static_cast<int>(number));
}

ControlSlot* SlotOfWindow(HWND window)
{
    LONG_PTR id = GetWindowLongPtrA(window, GWLP_ID);
    ControlSlot* slot = id == -1 ? nullptr : controls.LookUp(static_cast<std::int32_t>(id));
    return slot && slot->window == reinterpret_cast<WindowRef>(window) ? slot : nullptr;
}

// Installed on every control's window when it is attached: hands every message to the
// window's own procedure (noting it in the slot meanwhile, for the kind's answers to what the
// window asks), and after WM_NCDESTROY releases the control's record and number.
LRESULT CALLBACK GenericControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    ControlSlot* slot = SlotOfWindow(window);
    if (!slot || !slot->previousWindowProc)
        return DefWindowProcA(window, message, wParam, lParam);
    auto previous = reinterpret_cast<WNDPROC>(slot->previousWindowProc);
    std::uint32_t outer = slot->messageInProcess;
    slot->messageInProcess = message;
    LRESULT result = CallWindowProcA(previous, window, message, wParam, lParam);
    const bool stillOurs = SlotOfWindow(window) == slot;   // the slot is still this window's
    if (stillOurs)
        slot->messageInProcess = outer;
    if (stillOurs && message == WM_GETDLGCODE && slot->operations && slot->operations->DialogCode) {
        const MSG* asked = reinterpret_cast<const MSG*>(lParam);   // null for a plain query
        return static_cast<LRESULT>(slot->operations->DialogCode(
            slot, static_cast<std::uint32_t>(result), asked ? asked->message : 0, asked ? asked->wParam : 0));
    }
    if (message == WM_NCDESTROY) {
        if (slot->operations && slot->operations->ReleaseControl)
            slot->operations->ReleaseControl(slot);
        RemovePropA(window, ControlNumberProperty);
        SetWindowLongPtrA(window, GWLP_ID, -1);   // later messages go to the default procedure
        controls.Release(slot);
    }
    return result;
}

void PushCreationParent(HWND parent)
{
    if (creation.depth < MaxParentDepth)
        creation.earlierParents[creation.depth++] = creation.currentParent;
    creation.currentParent = parent;
}

void CloseWindowVisitor(ControlSlot* slot, void*)
{
    CloseCreationWindow(slot->number);
}

void DestroyControlVisitor(ControlSlot* slot, void*)
{
    auto window = reinterpret_cast<HWND>(slot->window);
    if (window && IsWindow(window) && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
        DestroyWindow(window);   // runs the generic procedure, which releases the slot
}

}   // namespace

// --- start-up and shutdown

bool WindowLibraryStartup()
{
    if (!controls.Init(moduleMemory, FixedControlSlots) || !windows.Init(moduleMemory, TopLevelWindowSlots))
        return false;
    creation = CreationContext{};
    creation.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    CommonControlsScope version6;   // the classes of the module's common controls, not the host's
    InitCommonControls();
    INITCOMMONCONTROLSEX classes = {sizeof classes,
                                    ICC_TAB_CLASSES | ICC_HOTKEY_CLASS | ICC_DATE_CLASSES | ICC_USEREX_CLASSES |
                                        ICC_INTERNET_CLASSES};
    InitCommonControlsEx(&classes);
    CoInitialize(nullptr);
    return true;
}

void WindowLibraryShutdown()
{
    windows.ForEach(CloseWindowVisitor, nullptr);
    controls.ForEach(DestroyControlVisitor, nullptr);
    UnregisterContainerClass();
    controls.Shutdown();
    windows.Shutdown();
    creation = CreationContext{};
    routedCount = 0;
}

// --- the control registry

ControlSlot* AcquireControlSlot(std::int32_t number)
{
    return controls.Acquire(number);
}
ControlSlot* LookUpControlSlot(std::int32_t number)
{
    return controls.LookUp(number);
}
void ReleaseControlSlot(ControlSlot* slot)
{
    controls.Release(slot);
}

void ForEachControl(void (*visit)(ControlSlot* slot, void* context), void* context)
{
    controls.ForEach(visit, context);
}

std::int32_t AttachControl(std::int32_t number, ControlSlot* slot, HWND window, const ControlOperations* operations)
{
    if (!slot || !window)
        return 0;
    std::int32_t assigned = slot->number;   // the slot's identity for -1, the fixed number otherwise
    slot->window = reinterpret_cast<WindowRef>(window);
    slot->operations = operations;
    SetWindowLongPtrA(window, GWLP_ID, assigned);
    SetPropA(window, ControlNumberProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(assigned)));
    slot->previousWindowProc = reinterpret_cast<std::uintptr_t>(InstallProcedure(window, GenericControlProc));
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(creation.font), TRUE);
    if (number == AnyControlNumber)
        return assigned;
    return static_cast<std::int32_t>(reinterpret_cast<INT_PTR>(window));
}

// --- creation context

HWND CurrentCreationParent()
{
    return creation.currentParent;
}

void BecomeCreationParent(HWND container)
{
    PushCreationParent(container);
}

void CloseContainerAsParent()
{
    if (creation.depth > 0)
        creation.currentParent = creation.earlierParents[--creation.depth];
}

// --- the library's top-level (creation) windows

std::intptr_t OpenCreationWindow(std::int32_t number, int x, int y, int width, int height, const char* title,
                                 std::uint32_t flags)
{
    ControlSlot* slot = windows.Acquire(number);
    if (slot && slot->window && !IsWindow(reinterpret_cast<HWND>(slot->window))) {
        CloseCreationWindow(number);   // destroyed without being closed: clear what it left
        slot = windows.Acquire(number);
    }
    if (!slot || slot->window)
        return 0;   // no memory, or that number already names an open window
    std::int32_t assigned = slot->number;
    auto* record = static_cast<TopLevelRecord*>(ModuleAlloc(sizeof(TopLevelRecord)));
    if (!record) {
        windows.Release(slot);
        return 0;
    }
    char className[32];
    WindowClassName(assigned, className, sizeof className);
    HINSTANCE instance = ModuleInstance();
    WNDCLASSA windowClass = {};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = LibraryWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);   // a class left by an earlier window of this number is fine

    // No style flag is given by the plugin, so the window has a caption; the invisible flag
    // (0x10000000) only keeps it from being shown. The outer size wraps the client size.
    DWORD style = WS_CAPTION;
    RECT outer = {0, 0, width, height};
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    HWND window = CreateWindowExA(0, className, title ? title : "", style, x, y, outer.right - outer.left,
                                  outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    if (!window) {
        UnregisterClassA(className, instance);
        ModuleFree(record);
        windows.Release(slot);
        return 0;
    }
    slot->window = reinterpret_cast<WindowRef>(window);
    slot->controlRecord = record;
    SetPropA(window, WindowNumberProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(assigned + 1)));
    ACCEL keys[2] = {{FVIRTKEY, VK_TAB, 1}, {FVIRTKEY | FSHIFT, VK_TAB, 2}};
    record->accelerators = CreateAcceleratorTableA(keys, 2);
    if (!(flags & 0x10000000))
        ShowWindow(window, SW_SHOWNORMAL);
    // A new top-level window starts the creation context afresh.
    creation.depth = 0;
    creation.currentParent = window;
    if (number == AnyControlNumber)
        return assigned;
    return reinterpret_cast<std::intptr_t>(window);
}

void CloseCreationWindow(std::int32_t number)
{
    ControlSlot* slot = windows.LookUp(number);
    if (!slot)
        return;
    auto window = reinterpret_cast<HWND>(slot->window);
    if (creation.currentParent == window || IsChild(window, creation.currentParent)) {
        creation.currentParent = nullptr;
        creation.depth = 0;
    }
    if (HWND owner = GetWindow(window, GW_OWNER))
        SetActiveWindow(owner);
    RemovePropA(window, WindowNumberProperty);
    DestroyWindow(window);   // children still inside go with it, through their own procedures
    char className[32];
    WindowClassName(slot->number, className, sizeof className);
    UnregisterClassA(className, ModuleInstance());
    if (auto* record = static_cast<TopLevelRecord*>(slot->controlRecord)) {
        if (record->accelerators)
            DestroyAcceleratorTable(record->accelerators);
        ModuleFree(record);
    }
    windows.Release(slot);
}

bool HasWindowNumberProperty(HWND window)
{
    return window && GetPropA(window, WindowNumberProperty) != nullptr;
}

// --- routing

bool RouteBySender(std::uint32_t message)
{
    if (IsRoutedBySender(message))
        return true;
    if (routedCount == MaxRoutedMessages)
        return false;
    routedMessages[routedCount++] = message;
    return true;
}

LRESULT RouteControlMessage(HWND sender, HWND parent, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!sender)
        return NotHandled;
    // The window's ID names the control, and the registry's slot for that number must hold this
    // very window. That is what the control-number property attests as well, and it is checked
    // without the property lookup, which costs a server round trip per notification under Wine.
    LONG_PTR id = GetWindowLongPtrA(sender, GWLP_ID);
    if (id == -1)
        return NotHandled;
    ControlSlot* slot = controls.LookUp(static_cast<std::int32_t>(id));
    if (!slot || slot->window != reinterpret_cast<WindowRef>(sender) || !slot->operations ||
        !slot->operations->HandleMessage)
        return NotHandled;
    return slot->operations->HandleMessage(slot, reinterpret_cast<WindowRef>(parent), message, wParam, lParam);
}

LRESULT CALLBACK LibraryWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    HWND sender = nullptr;
    switch (message) {
    case WM_NOTIFY:
        sender = lParam ? reinterpret_cast<NMHDR*>(lParam)->hwndFrom : nullptr;
        break;
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        sender = reinterpret_cast<HWND>(lParam);
        break;
    default:
        if (!IsRoutedBySender(message))
            return DefWindowProcA(window, message, wParam, lParam);
        sender = reinterpret_cast<HWND>(lParam);
        break;
    }
    LRESULT result = RouteControlMessage(sender, window, message, wParam, lParam);
    if (result != NotHandled)
        return result;
    return DefWindowProcA(window, message, wParam, lParam);
}
