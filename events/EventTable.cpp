// The notification-to-event table of the container window.
#include "events/EventTable.h"
#include <cstdio>

namespace {
struct Row {
    std::int32_t code;
    ScriptEvent event;
};

constexpr Row rows[] = {
    {-7, {"OnSetFocus", EventArgument::Empty}},           // NM_SETFOCUS
    {-8, {"OnKillFocus", EventArgument::Empty}},          // NM_KILLFOCUS
    {-108, {"OnHeaderClick", EventArgument::ColumnIndex}}, // LVN_COLUMNCLICK
    {-5, {"OnRightClick", EventArgument::SelectedPath}},   // NM_RCLICK
    {-6, {"OnRightDoubleClick", EventArgument::SelectedPath}},  // NM_RDBLCLK
    {-3, {"OnDoubleClick", EventArgument::SelectedPath}},  // NM_DBLCLK
    {-2, {"OnClick", EventArgument::SelectedPath}},        // NM_CLICK
    {-155, {"OnKey", EventArgument::KeyCode}},             // LVN_KEYDOWN
    {-4, {"OnReturn", EventArgument::SelectedPath}},       // NM_RETURN
};
}

ScriptEvent EventForNotification(std::int32_t code, bool fromHeader)
{
    if (code == RightClickCode && fromHeader)
        return {"OnHeaderRightClick", EventArgument::HeaderHit};
    for (const Row& row : rows)
        if (row.code == code)
            return row.event;
    return {nullptr, EventArgument::Empty};
}

void FormatNumberText(std::int32_t value, char* out, std::size_t outSize)
{
    if (outSize)
        std::snprintf(out, outSize, "%ld", static_cast<long>(value));
}
