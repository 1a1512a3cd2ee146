// The container window kind: its operation table, its window class and procedure, and
// CreateContainer. Runs on the thread that owns the windows.
#include "winlib/ContainerWin32.h"
#include "winlib/ControlSlot.h"
#include "winlib/ModuleWin32.h"
#include "winlib/WindowLibraryWin32.h"

namespace {

constexpr char ContainerClassName[] = "TovelgridContainer";
constexpr int BrushOffset = 0;   // the one extra window value: an optional background brush

ControlOperations containerOperations;
bool containerClassRegistered = false;

HBRUSH ContainerBrush(HWND window)
{
    return reinterpret_cast<HBRUSH>(GetWindowLongPtrA(window, BrushOffset));
}

void ContainerRelease(ControlSlot* slot)
{
    auto window = reinterpret_cast<HWND>(slot->window);
    if (HBRUSH brush = ContainerBrush(window)) {
        SetWindowLongPtrA(window, BrushOffset, 0);
        DeleteObject(brush);
    }
}

void ContainerSetColour(ControlSlot* slot, std::int32_t kind, std::int32_t colour)
{
    if (kind != BackgroundColour)
        return;
    auto window = reinterpret_cast<HWND>(slot->window);
    HBRUSH brush = colour == -1 ? nullptr : CreateSolidBrush(static_cast<COLORREF>(colour));
    HBRUSH old = reinterpret_cast<HBRUSH>(SetWindowLongPtrA(window, BrushOffset, reinterpret_cast<LONG_PTR>(brush)));
    if (old)
        DeleteObject(old);
    slot->backColour = colour;
    InvalidateRect(window, nullptr, TRUE);
}

std::int32_t ContainerGetColour(ControlSlot* slot, std::int32_t kind)
{
    return kind == BackgroundColour ? slot->backColour : -1;
}

LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    if (message == WM_ERASEBKGND) {
        HBRUSH brush = ContainerBrush(window);
        if (!brush)
            return DefWindowProcA(window, message, wParam, lParam);
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        return TRUE;   // erased
    }
    return LibraryWindowProc(window, message, wParam, lParam);
}

bool PrepareContainerKind()
{
    if (containerClassRegistered)
        return true;
    containerOperations = ControlOperations{};
    containerOperations.kind = ContainerKind;
    containerOperations.length = sizeof containerOperations;
    containerOperations.ReleaseControl = ContainerRelease;
    containerOperations.SetColour = ContainerSetColour;
    containerOperations.GetColour = ContainerGetColour;

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ContainerProc;
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hInstance = ModuleInstance();
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = ContainerClassName;
    if (!RegisterClassA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;
    containerClassRegistered = true;
    return true;
}

}   // namespace

std::int32_t CreateContainer(std::int32_t number, int x, int y, int width, int height)
{
    if (!PrepareContainerKind())
        return 0;
    ControlSlot* slot = AcquireControlSlot(number);
    if (!slot || slot->window)
        return 0;
    HWND window =
        CreateWindowExA(0, ContainerClassName, "", WS_CHILD | WS_VISIBLE, x, y, width, height, CurrentCreationParent(),
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(-1)), ModuleInstance(), nullptr);
    if (!window) {
        ReleaseControlSlot(slot);
        return 0;
    }
    SetClassLongPtrA(window, GCLP_HBRBACKGROUND, static_cast<LONG_PTR>(COLOR_BTNFACE + 1));
    slot->backColour = -1;
    SetWindowLongPtrA(window, BrushOffset, 0);
    BecomeCreationParent(window);
    InvalidateRect(window, nullptr, TRUE);
    return AttachControl(number, slot, window, &containerOperations);
}

void UnregisterContainerClass()
{
    if (containerClassRegistered && UnregisterClassA(ContainerClassName, ModuleInstance()))
        containerClassRegistered = false;
}
