// Opening the selected row of a file list: a folder, the parent, the drive list, the documents
// folder or a drive. UI thread only; every list is reached through its slot.
#include "filelist/navigation/NavigationWin32.h"

#include <cstring>

#include "filelist/ControlReportsWin32.h"
#include "filelist/FileListModuleWin32.h"
#include "filelist/FileListWin32.h"
#include "filelist/navigation/DriveRequesterWin32.h"
#include "filelist/navigation/NavigationRules.h"
#include "filelist/rows/FillListWin32.h"
#include "winlib/AnsiTextWin32.h"
#include "winlib/BoundedText.h"
#include "winlib/HandlesWin32.h"

static_assert(ErrorNotReady == ERROR_NOT_READY, "a drive without a medium answers ERROR_NOT_READY");

namespace {

// The drive's root is listed unless the drive answers "not ready"; then the requester opens.
void OpenDrive(ControlSlot* slot, std::int32_t drive)
{
    ControlRecord* record = RecordOf(slot);
    char root[4];
    DriveRootText(drive, root);
    ErrorModeScope errorMode;
    DWORD sectors, bytes, freeClusters, clusters;
    bool succeeded = GetDiskFreeSpaceA(root, &sectors, &bytes, &freeClusters, &clusters) != FALSE;
    DWORD error = succeeded ? 0 : GetLastError();
    switch (
        AnswerForDrive(succeeded, error, (record->flags & NoDriveRequester) != 0, listModule.shellModule != nullptr)) {
    case DriveAnswer::ListRoot:
        FillList(slot, root);
        break;
    case DriveAnswer::ShowRequester:
        OpenDriveRequester(slot, drive);
        break;
    case DriveAnswer::Nothing:
        break;
    }
}

void OpenRow(ControlSlot* slot, std::int32_t kind, const char* name)
{
    ControlRecord* record = RecordOf(slot);
    char path[PathBufferSize];
    switch (OpenActionOfKind(kind)) {
    case OpenAction::DriveList:
        FillList(slot, "");
        break;
    case OpenAction::ParentFolder:
        ParentFolderText(record->folder, path, sizeof path, IsSystemLeadByte);
        FillList(slot, path);
        break;
    case OpenAction::Folder:
        if (ChildFolderText(record->folder, name, path, sizeof path))
            FillList(slot, path);
        break;
    case OpenAction::Documents:
        FillList(slot, listModule.myDocumentsPath);
        break;
    case OpenAction::Drive:
        OpenDrive(slot, kind);
        break;
    case OpenAction::File:
    case OpenAction::Nothing:
        break;
    }
}

}   // namespace

void OpenSelectedItem(ControlSlot* slot)
{
    ControlRecord* record = RecordOf(slot);
    HWND list = ListWindowOf(slot);
    bool noChange = (record->flags & NoDirectoryChange) != 0;
    int row = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    const ListingRow* shown = record->rows->AtPosition(row);
    if (shown && !noChange) {
        // A copy: opening the row refills the list, which frees the rows.
        char name[PathBufferSize];
        CopyBounded(name, sizeof name, record->rows->Name(*shown));
        std::int32_t kind = shown->kind;
        // Files are not opened, nor entries without a name that opens them.
        if (OpenActionOfKind(kind) == OpenAction::File || (IsListedEntry(*shown) && !name[0])) {
            ReportControlEvent(list, EventNotOpened);
            return;
        }
        const std::int32_t number = slot->number;
        OpenRow(slot, kind, name);   // the fill or the requester may run script code
        if (!(slot = FileListSlot(number)))
            return;
        list = ListWindowOf(slot);
    }
    ReportControlEvent(list, noChange ? EventNotOpened : EventOpened);
}
