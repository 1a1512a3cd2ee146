// Noting and posting a ReportChanges list's folder and selection changes. UI thread only.
#include "filelist/ListChangesWin32.h"
#include "filelist/FileListModuleWin32.h"

void NoteListChange(ControlSlot* slot, ListChange change)
{
    ControlRecord* record = FileListRecordOf(slot);
    if (!record || !(record->flags & ReportChanges))
        return;
    bool announced = record->changesDue != 0;
    record->changesDue = static_cast<std::uint8_t>(record->changesDue | change);
    if (announced)
        return;
    HWND list = ListWindowOf(slot);
    if (!PostMessageA(GetParent(list), ListChangesMessage, static_cast<WPARAM>(slot->number),
                      reinterpret_cast<LPARAM>(list)))
        record->changesDue = 0;   // a full queue: the change goes unreported, later ones are posted again
}

std::uint8_t TakeListChanges(std::int32_t number)
{
    ControlSlot* slot = FileListSlot(number);
    if (!slot)
        return 0;
    ControlRecord* record = RecordOf(slot);
    std::uint8_t due = record->changesDue;
    record->changesDue = 0;
    return due;
}
