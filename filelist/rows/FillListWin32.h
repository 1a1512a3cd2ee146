// The fill: listing a folder or the drive list into a list's rows.
#pragma once
#include "winlib/ControlSlot.h"

// The one routine that rebuilds a list's rows (FillListWin32.cpp): takes the list text apart
// into the record's folder and pattern, watches the folder and lists it, sorted when a sort is
// active. A text with a part longer than 259 characters changes nothing.
void FillList(ControlSlot* slot, const char* text);
void PrepareListing();   // once: the extension cache
void ReleaseListing();   // module shutdown
// The small icon index and type name of a file; the text stays valid until the next call or
// the next insertion into the cache. UI thread only. For programs, icons, shortcuts and icon
// libraries (ownIcon) the icon is their type's, until the file's own is asked for
// (FileIconsWin32.h); the file itself is not read.
const char* LookupFileType(const char* fullPath, int* icon, bool* ownIcon);
