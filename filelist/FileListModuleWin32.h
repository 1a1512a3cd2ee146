// The file list kind's module-wide state: one record, owned by FileListWin32.cpp, filled by the
// one-time initialisation at the first creation and never released while the module is loaded.
// UI thread only, the extension cache too: the fill adds to it, the sort and the cell texts read
// it, all on that thread, so it has no lock.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <cstdint>
#include "filelist/ControlRecord.h"
#include "filelist/rows/ExtensionCache.h"
#include "filelist/rows/ListingRows.h"
#include "winlib/ControlSlot.h"
#include "winlib/HandlesWin32.h"
#include "winlib/WindowLibraryWin32.h"

constexpr int CaptionCount = ColumnAccessed - ColumnName + 1;   // built-in kinds 2 .. 8

struct FileListModule {
    bool listModuleReady = false;
    HIMAGELIST largeSystemImageList = nullptr;
    HIMAGELIST smallSystemImageList = nullptr;
    int folderIconIndex = 0;
    char myDocumentsPath[PathBufferSize] = "";
    char myDocumentsName[PathBufferSize] = "My Documents";
    int myDocumentsIcon = 0;
    bool myDocumentsAvailable = true;
    char columnCaptions[CaptionCount][PathBufferSize] = {};
    HMODULE shellModule = nullptr;
    std::int32_t defaultTextColour = -1;
    std::int32_t defaultBackColour = 0;
    std::uint32_t commonControlsVersion = 0;
    int themedLook = 0;
    ControlOperations operations = {};
    ExtensionCache extensionCache = {};
};

extern FileListModule listModule;

// What a file list's slot holds: its record and its rows, in one block on the module heap.
struct FileListControl {
    ControlRecord record;
    ListingRows rows;
};

inline ControlRecord* RecordOf(ControlSlot* slot)
{
    auto* control = static_cast<FileListControl*>(slot->controlRecord);
    return control ? &control->record : nullptr;
}
inline HWND ListWindowOf(ControlSlot* slot)
{
    return reinterpret_cast<HWND>(slot->window);
}
// The slot's record when the slot holds a file list, else nullptr.
inline ControlRecord* FileListRecordOf(ControlSlot* slot)
{
    return slot && slot->operations && slot->operations->kind == FileListKind ? RecordOf(slot) : nullptr;
}
// The file list of that number, found again after a call that may have run script code;
// nullptr when it is gone (its slot and record may be freed: nothing held across the call is
// used again). Dynamic numbers are never handed out twice, so a replaced list is not found.
inline ControlSlot* FileListSlot(std::int32_t number)
{
    ControlSlot* slot = LookUpControlSlot(number);
    return FileListRecordOf(slot) ? slot : nullptr;
}

// The caption of a built-in column kind, or nullptr for a custom column.
const char* CaptionOfKind(std::uint8_t kind);
std::int32_t AddColumn(ControlSlot* slot, std::int32_t position, const char* key, std::int32_t width);
