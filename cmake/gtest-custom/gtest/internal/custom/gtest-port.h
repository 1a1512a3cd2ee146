// GoogleTest port hook for the mingw-w64 win32 thread model, which has no std::mutex:
// the one synchronisation primitive gtest needs, on a Win32 event.
#pragma once
#if defined(_WIN32)
#include <windows.h>
#define GTEST_HAS_NOTIFICATION_ 1
namespace testing {
namespace internal {
class Notification {
public:
    Notification() : event(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~Notification() { CloseHandle(event); }
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;
    void Notify() { SetEvent(event); }
    void WaitForNotification() { WaitForSingleObject(event, INFINITE); }

private:
    HANDLE event;
};
}  // namespace internal
}  // namespace testing
#endif
