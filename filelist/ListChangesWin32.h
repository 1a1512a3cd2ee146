// What a ReportChanges list tells its parent: that its folder or its selection changed. The
// changes of one turn of the message loop are noted in the record and announced by one posted
// ListChangesMessage (wParam: the list's number, lParam: its window); the parent takes them
// when the message arrives, so a burst of changes is one report and the list has settled.
#pragma once
#include <cstdint>
#include "winlib/ControlSlot.h"

constexpr std::uint32_t ListChangesMessage = 0x3341;

enum ListChange : std::uint8_t {
    FolderChange = 0x1,      // a fill showed another folder
    SelectionChange = 0x2,   // the selected rows or the focused row changed
};

// Notes a change of a list with ReportChanges (nothing without it); posts the message for the
// first change of a turn. Runs no script code.
void NoteListChange(ControlSlot* slot, ListChange change);
// The ListChange bits due for the file list `number`, cleared; 0 when it is gone.
std::uint8_t TakeListChanges(std::int32_t number);
