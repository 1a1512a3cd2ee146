// The texts of a shown row's cells, as the list view asks for them while it paints.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "filelist/rows/ListingRows.h"

inline std::uint64_t FileTimeValue(const FILETIME& time)
{
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// At each fill: the date texts are formatted afresh (the locale may have changed).
void StartDateGeneration();
// The width in the list's font of the widest date text the locale's format gives.
std::int32_t WidestDateTextWidth(HWND list);
// The cell's text by column kind; "" when the row has none. Valid until the next call.
const char* RowCellText(const ListingRows& rows, const ListingRow& row, std::uint8_t columnKind, char* scratch,
                        std::size_t scratchSize);
