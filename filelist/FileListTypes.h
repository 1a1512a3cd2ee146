// The file list's flags, row kinds, column kinds and row states. Pure.
#pragma once
#include <cstdint>

constexpr std::int32_t FileListKind = 23;      // the kind number of the window library's control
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
    ReportChanges = 0x4000000,   // the parent hears of selection and folder changes (ListChangesMessage)
};

// A row's kind (ListingRow::kind); the owner-data list view gets it as an item's data value
// (LVIF_PARAM) when it asks. Drives are 0 to 31, the drive's index.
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

// Drives are listed as kinds 0 (A) to 31.
constexpr bool IsDriveKind(std::int32_t kind)
{
    return kind >= 0 && kind < 32;
}

// A row's item state: file or folder (every row that is not a file), and selected or not.
constexpr std::int32_t ItemStateFile = 1;
constexpr std::int32_t ItemStateFolder = 2;
constexpr std::int32_t ItemStateSelected = 4;

constexpr bool IsFileState(std::int32_t state)
{
    return state == ItemStateFile || state == (ItemStateFile | ItemStateSelected);
}
constexpr bool IsFolderState(std::int32_t state)
{
    return state == ItemStateFolder || state == (ItemStateFolder | ItemStateSelected);
}
constexpr bool IsSelectedState(std::int32_t state)
{
    return state == (ItemStateFile | ItemStateSelected) || state == (ItemStateFolder | ItemStateSelected);
}
