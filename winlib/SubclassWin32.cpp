// Window subclassing for every layer. Runs on the thread that owns the window.
#include "winlib/SubclassWin32.h"

WNDPROC InstallProcedure(HWND window, WNDPROC procedure, const char* property)
{
    auto previous =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
    if (previous && property)
        SetPropA(window, property, reinterpret_cast<HANDLE>(previous));
    return previous;
}

WNDPROC KeptProcedure(HWND window, const char* property)
{
    return reinterpret_cast<WNDPROC>(GetPropA(window, property));
}

LRESULT CallPreviousProcedure(WNDPROC previous, WNDPROC self, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!previous || previous == self)
        return DefWindowProcA(window, message, wParam, lParam);
    return CallWindowProcA(previous, window, message, wParam, lParam);
}

namespace {
constexpr UINT_PTR SubclassId = 1;   // one entry per procedure and window
}

bool AddSubclass(HWND window, SUBCLASSPROC procedure)
{
    return SetWindowSubclass(window, procedure, SubclassId, 0) != FALSE;
}

// Windows leaves the chain's own procedure in place under a procedure installed later. Wine: the
// last removal puts the window's original procedure back over everything, so a procedure the host
// installed after ours hears no more messages (nothing is left that points into the module).
bool RemoveSubclass(HWND window, SUBCLASSPROC procedure)
{
    return RemoveWindowSubclass(window, procedure, SubclassId) != FALSE;
}

LRESULT CallNextSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefSubclassProc(window, message, wParam, lParam);
}
