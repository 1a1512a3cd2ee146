// Which container notifications are script events, and what their argument is.
#pragma once
#include <cstddef>
#include <cstdint>

enum class EventArgument {
    Empty,          // focus events
    SelectedPath,   // the event path of the list's first selected row (SelectedRowPath)
    ColumnIndex,    // NMLISTVIEW iSubItem
    HeaderHit,      // header item under the cursor, -1 if none
    KeyCode,        // NMLVKEYDOWN wVKey, sign-extended from 16 bits
};

struct ScriptEvent {
    const char* name;   // nullptr: the notification is no event
    EventArgument argument;
};

// The notification codes of the table (the platform's values; checked in ContainerEventsWin32).
constexpr std::int32_t ClickCode = -2;              // NM_CLICK
constexpr std::int32_t DoubleClickCode = -3;        // NM_DBLCLK
constexpr std::int32_t ReturnCode = -4;             // NM_RETURN
constexpr std::int32_t RightClickCode = -5;         // NM_RCLICK: the list's own or its header's
constexpr std::int32_t RightDoubleClickCode = -6;   // NM_RDBLCLK
constexpr std::int32_t SetFocusCode = -7;           // NM_SETFOCUS
constexpr std::int32_t KillFocusCode = -8;          // NM_KILLFOCUS
constexpr std::int32_t ColumnClickCode = -108;      // LVN_COLUMNCLICK
constexpr std::int32_t KeyDownCode = -155;          // LVN_KEYDOWN

// fromHeader matters only for NM_RCLICK: a right-click on the column header.
ScriptEvent EventForNotification(std::int32_t code, bool fromHeader);

constexpr std::size_t NumberTextSize = 12;
// Decimal digits, "-" for negative values, no leading zeros.
void FormatNumberText(std::int32_t value, char* out, std::size_t outSize);
