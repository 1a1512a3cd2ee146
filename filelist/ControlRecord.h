// The file list's per-control record, its flags, row kinds and column kinds.
#pragma once
#include <cstdint>

constexpr std::int32_t FileListKind = 23;       // the kind number of the window library's control
constexpr std::int32_t PathBufferSize = 260;   // 259 characters and the NUL
constexpr std::int32_t MaxColumns = 200;

enum ControlFlag : std::uint32_t {
    NoFiles = 0x1,
    NoParentFolder = 0x2,
    NoFolders = 0x4,
    NoDirectoryChange = 0x8,
    NoDriveRequester = 0x10,
    NoSort = 0x20,
    AutoSort = 0x40,
    NoMyDocuments = 0x200,
    BorderLess = 0x100000,
    MultiSelect = 0x200000,
    GridLines = 0x400000,
    HeaderDragDrop = 0x800000,
    AlwaysShowSelection = 0x1000000,
    FullRowSelect = 0x2000000,
};

// A row's data value (the list item's lParam). Drives are 0 to 31, the drive's index.
enum ItemKind : std::int32_t {
    ParentToDrives = 250,
    ParentFolder = 251,
    Folder = 252,
    MyDocuments = 253,
    File = 255,
};

enum ColumnKind : std::uint8_t {
    ColumnCustom = 0,
    ColumnName = 2,
    ColumnSize = 3,
    ColumnType = 4,
    ColumnAttributes = 5,
    ColumnCreated = 6,
    ColumnModified = 7,
    ColumnAccessed = 8,
};

constexpr std::int32_t ItemStateFile = 1;
constexpr std::int32_t ItemStateFolder = 2;
constexpr std::int32_t ItemStateSelected = 4;

struct ControlRecord {
    std::uintptr_t listWindow;      // HWND
    std::uint32_t flags;
    char folder[PathBufferSize];    // ends with a backslash; empty = the drive list
    char pattern[PathBufferSize];   // sub-patterns separated by ';'
    std::uintptr_t requesterWindow; // HWND of an open drive requester
    std::int32_t requestedDrive;
    std::uintptr_t requesterIcon;   // HICON
    std::int32_t columnCount;
    std::uint8_t columnKinds[MaxColumns];
    std::int32_t sortDirection;     // 0 unsorted, 1 ascending, -1 descending
    std::int32_t sortColumn;
    std::int32_t lineColour;        // custom grid lines; -1 = none
    bool quietItemChanges;          // while a sort moves the rows: no selection-change reports
};
