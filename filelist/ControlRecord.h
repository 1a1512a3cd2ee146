// The file list's per-control record: what it shows (folder, pattern, flags, columns, sort)
// and the rows it keeps for the owner-data list view.
#pragma once
#include <cstdint>
#include "filelist/FileListTypes.h"

class ListingRows;

constexpr std::uint32_t IconRequestCapacity = 128;

struct ControlRecord {
    std::uintptr_t listWindow;   // HWND
    std::uint32_t flags;
    char folder[PathBufferSize];      // ends with a backslash; empty = the drive list
    char pattern[PathBufferSize];     // sub-patterns separated by ';'
    std::uintptr_t requesterWindow;   // HWND of an open drive requester
    std::int32_t requestedDrive;
    std::uintptr_t requesterIcon;   // HICON
    std::int32_t columnCount;
    std::uint8_t columnKinds[MaxColumns];
    std::int32_t sortDirection;   // 0 unsorted, 1 ascending, -1 descending
    std::int32_t sortColumn;
    std::int32_t lineColour;   // custom grid lines; -1 = none
    bool quietItemChanges;     // while a sort moves the selection: no selection-change reports
    bool restoringView;        // while a refresh puts the selection back: no selection change is noted
    bool filled;               // the first fill has run
    std::uint8_t changesDue;   // ReportChanges: ListChange bits not yet taken by the parent
    // The row (its index in the rows' pool, plus 1) whose label is widest in the list's font;
    // 0 until measured after a fill. While widestLabelOnly is set (a switch into a view that
    // measures every label), only that row answers with its label, every other with "".
    std::uint32_t widestLabel;
    bool widestLabelOnly;
    // Rows (indexes in the rows' pool) whose own icons were asked for and are looked up in idle
    // time; emptied by each fill.
    std::uint32_t iconRequests[IconRequestCapacity];
    std::uint32_t iconRequestCount;
    std::uint32_t iconGeneration;   // counts the fills: a lookup that outlived its rows is dropped
    ListingRows* rows;              // the shown rows, in display order; owned with the record
};

// The kind of the column at a position; ColumnCustom outside the columns.
inline std::uint8_t ColumnKindAt(const ControlRecord* record, int column)
{
    return column >= 0 && column < record->columnCount ? record->columnKinds[column] : std::uint8_t{ColumnCustom};
}
