// The notification-to-event table of the container window.
#include "events/EventTable.h"
#include <cstdio>

namespace {
struct Row {
    std::int32_t code;
    ScriptEvent event;
};

constexpr Row rows[] = {
    {SetFocusCode, {"OnSetFocus", EventArgument::Empty}},
    {KillFocusCode, {"OnKillFocus", EventArgument::Empty}},
    {ColumnClickCode, {"OnHeaderClick", EventArgument::ColumnIndex}},
    {RightClickCode, {"OnRightClick", EventArgument::SelectedPath}},
    {RightDoubleClickCode, {"OnRightDoubleClick", EventArgument::SelectedPath}},
    {DoubleClickCode, {"OnDoubleClick", EventArgument::SelectedPath}},
    {ClickCode, {"OnClick", EventArgument::SelectedPath}},
    {KeyDownCode, {"OnKey", EventArgument::KeyCode}},
    {ReturnCode, {"OnReturn", EventArgument::SelectedPath}},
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
