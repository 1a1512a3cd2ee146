// Module-wide state of the file list kind, shared by its units. Filled by FileListInit at the
// first creation and never released while the module is loaded. UI thread only, except
// listingLock, which guards extensionCache.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <cstdint>
#include "filelist/ControlRecord.h"
#include "filelist/ExtensionCache.h"
#include "winlib/ControlSlot.h"
#include "winlib/HandlesWin32.h"

constexpr int CaptionCount = ColumnAccessed - ColumnName + 1;   // built-in kinds 2 .. 8

extern bool listModuleReady;
extern HIMAGELIST largeSystemImageList;
extern HIMAGELIST smallSystemImageList;
extern int folderIconIndex;
extern char myDocumentsPath[PathBufferSize];
extern char myDocumentsName[PathBufferSize];
extern int myDocumentsIcon;
extern bool myDocumentsAvailable;
extern char columnCaptions[CaptionCount][PathBufferSize];
extern HMODULE shellModule;
extern std::int32_t defaultTextColour;
extern std::int32_t defaultBackColour;
// The window property that holds the procedure TopLevelProc replaced on that window.
constexpr char TopLevelPreviousProcProperty[] = "TovelTopLevelProc";
extern HWND topLevelWindow;
extern WNDPROC topLevelPreviousProc;
extern std::uint32_t commonControlsVersion;
extern int themedLook;
extern ControlOperations ListOperations;

extern CriticalSection listingLock;
extern ExtensionCache extensionCache;

inline ControlRecord* RecordOf(ControlSlot* slot) { return static_cast<ControlRecord*>(slot->controlRecord); }
inline HWND ListWindowOf(ControlSlot* slot) { return reinterpret_cast<HWND>(slot->window); }

// The caption of a built-in column kind, or nullptr for a custom column.
const char* CaptionOfKind(std::uint8_t kind);

// Listing (FillListWin32.cpp).
void PrepareListing();    // once: listingLock and the extension cache
void ReleaseListing();    // module shutdown
// The small icon index and type name of a file; the text stays valid until the next call or the
// next insertion into the cache. Caller holds listingLock.
const char* LookupFileType(const char* fullPath, int* icon);
// Writes the local date and time text of a file time into one cell.
void FormatFileTime(HWND listWindow, int row, int column, const FILETIME& time);

// The file list operations that other units of the kind fill the table with.
std::int32_t AddColumn(ControlSlot* slot, std::int32_t position, const char* key, std::int32_t width);
void FillListOperations(ControlOperations* table);   // ListOperationsWin32.cpp
