// Owning wrappers for Win32 handles, windows, selected GDI objects and critical sections.
// Non-copyable, movable; the "no handle" value of each kind comes from its traits.
// Module-wide objects are not held in these across unload: they are released by explicit
// shutdown, so a static destructor never runs at process detach.
#pragma once
#include <windows.h>

template <BOOL(WINAPI* CloseFunction)(HANDLE)> struct InvalidIsEmpty {
    static HANDLE Empty() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE handle) { CloseFunction(handle); }
};

template <typename Traits> class UniqueHandle {
public:
    explicit UniqueHandle(HANDLE h = Traits::Empty()) : handle(h) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    ~UniqueHandle() { Reset(); }

    HANDLE Get() const { return handle; }
    bool IsValid() const { return handle != Traits::Empty(); }
    HANDLE Release()
    {
        HANDLE h = handle;
        handle = Traits::Empty();
        return h;
    }
    void Reset(HANDLE h = Traits::Empty())   // closes the old handle, keeps GetLastError
    {
        if (handle != Traits::Empty()) {
            DWORD error = GetLastError();
            Traits::Close(handle);
            SetLastError(error);
        }
        handle = h;
    }

private:
    HANDLE handle;
};

// The monitor's events and threads are not held in these: a thread ended by TerminateThread
// runs no destructors, and the monitor closes its handles only after that thread is gone.
using ChangeHandle = UniqueHandle<InvalidIsEmpty<FindCloseChangeNotification>>;
using FindHandle = UniqueHandle<InvalidIsEmpty<FindClose>>;   // FindFirstFileA

// A window that this code created and destroys unless it is released to another owner.
class OwnedWindow {
public:
    explicit OwnedWindow(HWND w = nullptr) : window(w) {}
    OwnedWindow(const OwnedWindow&) = delete;
    OwnedWindow& operator=(const OwnedWindow&) = delete;
    OwnedWindow(OwnedWindow&& other) noexcept : window(other.Release()) {}
    OwnedWindow& operator=(OwnedWindow&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    ~OwnedWindow() { Reset(); }

    HWND Get() const { return window; }
    HWND Release()
    {
        HWND w = window;
        window = nullptr;
        return w;
    }
    void Reset(HWND w = nullptr)
    {
        if (window) {
            DWORD error = GetLastError();
            DestroyWindow(window);
            SetLastError(error);
        }
        window = w;
    }

private:
    HWND window;
};

// Selects a pen, brush or font into a device context and puts the previous one back.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : context(dc), previous(SelectObject(dc, object)) {}
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject()
    {
        if (previous && previous != HGDI_ERROR)
            SelectObject(context, previous);
    }

private:
    HDC context;
    HGDIOBJ previous;
};

// Adds SEM_FAILCRITICALERRORS (no system box for a drive without a medium) for a scope and puts
// back the mode that was in force before.
class ErrorModeScope {
public:
    ErrorModeScope() : previous(SetErrorMode(SEM_FAILCRITICALERRORS))
    {
        SetErrorMode(previous | SEM_FAILCRITICALERRORS);
    }
    ErrorModeScope(const ErrorModeScope&) = delete;
    ErrorModeScope& operator=(const ErrorModeScope&) = delete;
    ~ErrorModeScope() { SetErrorMode(previous); }

private:
    UINT previous;
};

// Repainting of a window off for the scope (WM_SETREDRAW); when the outermost scope for that
// window ends, on again and the whole window invalidated, so the changes made meanwhile are
// painted once. Scopes nest: the depth is kept in a window property.
class PaintingSuspended {
public:
    explicit PaintingSuspended(HWND w) : window(w)
    {
        INT_PTR depth = reinterpret_cast<INT_PTR>(GetPropA(window, DepthProperty));
        SetPropA(window, DepthProperty, reinterpret_cast<HANDLE>(depth + 1));
        if (depth == 0)
            SendMessageA(window, WM_SETREDRAW, FALSE, 0);
    }
    PaintingSuspended(const PaintingSuspended&) = delete;
    PaintingSuspended& operator=(const PaintingSuspended&) = delete;
    ~PaintingSuspended()
    {
        INT_PTR depth = reinterpret_cast<INT_PTR>(GetPropA(window, DepthProperty)) - 1;
        if (depth > 0) {
            SetPropA(window, DepthProperty, reinterpret_cast<HANDLE>(depth));
            return;
        }
        RemovePropA(window, DepthProperty);
        SendMessageA(window, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(window, nullptr, TRUE);
    }

private:
    static constexpr char DepthProperty[] = "TovelPaintingSuspended";
    HWND window;
};

class LockGuard;

// A re-entrant lock with explicit set-up and tear-down, so that a module-wide instance has
// no constructor or destructor that would run at load or process detach.
class CriticalSection {
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Initialize()
    {
        if (!ready) {
            InitializeCriticalSection(&section);
            ready = true;
        }
    }
    void Delete()
    {
        if (ready) {
            DeleteCriticalSection(&section);
            ready = false;
        }
    }
    [[nodiscard]] LockGuard Lock();

private:
    friend class LockGuard;
    CRITICAL_SECTION section{};
    bool ready = false;
};

class LockGuard {
public:
    explicit LockGuard(CriticalSection& lock) : held(lock.ready ? &lock : nullptr)
    {
        if (held)
            EnterCriticalSection(&held->section);
    }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;
    LockGuard(LockGuard&& other) noexcept : held(other.held) { other.held = nullptr; }
    ~LockGuard()
    {
        if (held)
            LeaveCriticalSection(&held->section);
    }

private:
    CriticalSection* held;
};

inline LockGuard CriticalSection::Lock()
{
    return LockGuard(*this);
}
