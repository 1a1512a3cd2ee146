// The window library's view of a control: its registry slot and its kind's operation table.
// Pure: windows and procedures are carried as opaque integers (an HWND / WNDPROC in Win32 code).
#pragma once
#include <cstddef>
#include <cstdint>

using WindowRef = std::uintptr_t;

// What a control's HandleMessage answers when a message is not its business.
constexpr std::intptr_t NotHandled = static_cast<std::intptr_t>(static_cast<std::int32_t>(0xD0D0D0D1u));

constexpr std::int32_t AnyControlNumber = -1;
constexpr std::int32_t KeepValue = -65535;   // ResizeControl: keep this coordinate

// Codes of the operation table's attributes and colours, the same for every kind.
constexpr std::int32_t ColumnWidthAttribute = 1;   // SetItemAttribute / GetItemAttribute
constexpr std::int32_t DisplayModeAttribute = 2;   // SetAttribute / GetAttribute
constexpr std::int32_t TextColour = 1;             // SetColour / GetColour
constexpr std::int32_t BackgroundColour = 2;
constexpr std::int32_t LineColour = 3;

struct ControlSlot;

// One table per control kind, filled once and never freed. An empty (null) slot makes the
// by-number functions fall back to their default. Texts are copied into caller buffers,
// always NUL-terminated and bounded by outSize.
struct ControlOperations {
    std::int32_t kind;
    std::uint32_t length;   // sizeof the table
    std::intptr_t (*HandleMessage)(ControlSlot* slot, WindowRef parent, std::uint32_t message, std::uintptr_t wParam,
                                   std::intptr_t lParam);
    void (*ReleaseControl)(ControlSlot* slot);
    std::int32_t (*GetState)(ControlSlot* slot);
    void (*GetText)(ControlSlot* slot, char* out, std::size_t outSize);
    void (*SetText)(ControlSlot* slot, const char* text);
    std::int32_t (*RemoveItem)(ControlSlot* slot, std::int32_t row);
    void (*Resize)(ControlSlot* slot, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    std::int32_t (*CountItems)(ControlSlot* slot);
    std::int32_t (*GetItemState)(ControlSlot* slot, std::int32_t row);
    void (*GetItemText)(ControlSlot* slot, std::int32_t row, std::int32_t column, char* out, std::size_t outSize);
    void (*SetItemText)(ControlSlot* slot, std::int32_t row, const char* text, std::int32_t column);
    std::int32_t (*GetX)(ControlSlot* slot);
    std::int32_t (*GetY)(ControlSlot* slot);
    std::int32_t (*GetWidth)(ControlSlot* slot);
    std::int32_t (*GetHeight)(ControlSlot* slot);
    std::int32_t (*AddColumn)(ControlSlot* slot, std::int32_t position, const char* key, std::int32_t width);
    void (*RemoveColumn)(ControlSlot* slot, std::int32_t position);
    std::int32_t (*GetAttribute)(ControlSlot* slot, std::int32_t attribute);
    void (*SetAttribute)(ControlSlot* slot, std::int32_t attribute, std::int32_t value);
    std::int32_t (*GetItemAttribute)(ControlSlot* slot, std::int32_t row, std::int32_t attribute, std::int32_t column);
    void (*SetItemAttribute)(ControlSlot* slot, std::int32_t row, std::int32_t attribute, std::int32_t value,
                             std::int32_t column);
    void (*SetColour)(ControlSlot* slot, std::int32_t kind, std::int32_t colour);
    std::int32_t (*GetColour)(ControlSlot* slot, std::int32_t kind);
    // What the control asks of a dialog host (WM_GETDLGCODE): code is its window's own answer;
    // message and key are those of the keyboard message being asked about (0 for a plain query).
    std::uint32_t (*DialogCode)(ControlSlot* slot, std::uint32_t code, std::uint32_t message, std::uintptr_t key);
};

// The registry's entry for one control, shared by every kind.
struct ControlSlot {
    WindowRef window;
    const ControlOperations* operations;
    std::uintptr_t previousWindowProc;
    void* controlRecord;              // the kind's own record (ControlRecord for a file list)
    std::int32_t textColour;          // -1 = default
    std::int32_t backColour;          // -1 = default
    std::int32_t number;              // the control's number, as AttachControl returned it
    std::uint32_t messageInProcess;   // the message the control's window is handling (0: none)
};
