// The file list's reports to the host: control events posted and the selection-change command
// sent to the event window. UI thread only.
#include "filelist/ControlReportsWin32.h"
#include "filelist/navigation/NavigationRules.h"
#include "winlib/WindowLibraryWin32.h"

static_assert(SelectionChangedCommand == static_cast<std::uintptr_t>(MAKEWPARAM(0, 0x300)),
              "the selection-change command: code 0x300, ID 0");

HWND EventWindowOf(HWND window)
{
    while (window) {
        if (HasWindowNumberProperty(window))
            return window;
        HWND parent = GetParent(window);
        if (!parent)
            return window;
        window = parent;
    }
    return nullptr;
}

void ReportControlEvent(HWND list, std::int32_t code)
{
    HWND target = EventWindowOf(list);
    if (target)
        PostMessageA(target, ControlEventMessage, static_cast<WPARAM>(GetWindowLongPtrA(list, GWLP_ID)), code);
}

void ReportSelectionChange(HWND list)
{
    HWND target = EventWindowOf(list);
    if (target)
        SendMessageA(target, WM_COMMAND, SelectionChangedCommand, reinterpret_cast<LPARAM>(list));
}
