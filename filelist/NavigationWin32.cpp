// Opening rows, the control's event reports, custom grid lines and volume changes of the file
// list. UI thread only; every list is reached through its slot.
#include "filelist/NavigationWin32.h"

#include <dbt.h>
#include <cstring>

#include "filelist/DriveRequesterWin32.h"
#include "filelist/FileListModuleWin32.h"
#include "filelist/FillListWin32.h"
#include "filelist/FileListWin32.h"
#include "filelist/NavigationRules.h"
#include "winlib/AnsiTextWin32.h"
#include "winlib/BoundedText.h"
#include "winlib/HandlesWin32.h"
#include "winlib/WindowLibraryWin32.h"

static_assert(ErrorNotReady == ERROR_NOT_READY, "a drive without a medium answers ERROR_NOT_READY");
static_assert(ReportStyleBit == LVS_REPORT && GridLinesStyle == LVS_EX_GRIDLINES, "the grid rule's style bits");
static_assert(SelectionChangedCommand == static_cast<std::uintptr_t>(MAKEWPARAM(0, 0x300)),
              "the selection-change command: code 0x300, ID 0");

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

struct VolumeNotice {
    VolumeChange change;
    std::uint32_t unitMask;
};

void ApplyVolumeChange(ControlSlot* slot, void* context)
{
    const auto* notice = static_cast<const VolumeNotice*>(context);
    ControlRecord* record = slot->operations && slot->operations->kind == FileListKind ? RecordOf(slot) : nullptr;
    if (!record)
        return;
    VolumeView view = {record->folder[0] == 0, record->folder[0], record->requesterWindow != 0, record->requestedDrive,
                       (record->flags & NoDirectoryChange) != 0};
    VolumeEffect effect = EffectOfVolumeChange(notice->change, notice->unitMask, view);
    if (effect.closeRequester)
        SendMessageA(reinterpret_cast<HWND>(record->requesterWindow), WM_CLOSE, 0, 0);
    if (effect.showDriveList)
        FillList(slot, "");
}

void DrawLine(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

}   // namespace

void OpenSelectedItem(ControlSlot* slot)
{
    ControlRecord* record = RecordOf(slot);
    HWND list = ListWindowOf(slot);
    bool noChange = (record->flags & NoDirectoryChange) != 0;
    int row = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (row >= 0 && static_cast<std::size_t>(row) < record->rows->Count() && !noChange) {
        // A copy: opening the row refills the list, which frees the rows.
        const ListingRow& shown = record->rows->RowInOrder(static_cast<std::size_t>(row));
        char name[PathBufferSize];
        CopyBounded(name, sizeof name, record->rows->Name(shown));
        std::int32_t kind = shown.kind;
        if (OpenActionOfKind(kind) == OpenAction::File) {
            ReportControlEvent(list, EventNotOpened);   // files are not opened
            return;
        }
        OpenRow(slot, kind, name);
    }
    ReportControlEvent(list, noChange ? EventNotOpened : EventOpened);
}

HWND EventWindowOf(HWND window)
{
    while (window) {
        if (HasWindowNumberProperty(window))
            return window;
        HWND parent = GetParent(window);
        if (!parent)
            return window;
        window = parent;
    }
    return nullptr;
}

void ReportControlEvent(HWND list, std::int32_t code)
{
    HWND target = EventWindowOf(list);
    if (target)
        PostMessageA(target, ControlEventMessage, static_cast<WPARAM>(GetWindowLongPtrA(list, GWLP_ID)), code);
}

void ReportSelectionChange(HWND list)
{
    HWND target = EventWindowOf(list);
    if (target)
        SendMessageA(target, WM_COMMAND, SelectionChangedCommand, reinterpret_cast<LPARAM>(list));
}

std::intptr_t CustomDraw(ControlSlot* slot, const NMCUSTOMDRAW* draw)
{
    HWND list = ListWindowOf(slot);
    switch (draw->dwDrawStage) {
    case CDDS_PREPAINT: {
        auto style = static_cast<std::uint32_t>(GetWindowLongPtrA(list, GWL_STYLE));
        auto extended = static_cast<std::uint32_t>(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
        return WantsLineGrid(IsWindowEnabled(list) != FALSE, RecordOf(slot)->lineColour, style, extended)
            ? CDRF_NOTIFYPOSTPAINT
            : CDRF_DODEFAULT;
    }
    case CDDS_POSTPAINT:
        PaintLineGrid(list, draw->hdc, static_cast<COLORREF>(RecordOf(slot)->lineColour));
        return 0;
    default:
        return NotHandled;
    }
}

void PaintLineGrid(HWND list, HDC dc, COLORREF colour)
{
    RECT client;
    GetClientRect(list, &client);
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    int h = 0;
    if (header && IsWindowVisible(header)) {
        RECT headerRect;
        GetWindowRect(header, &headerRect);
        MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&headerRect), 2);
        h = headerRect.bottom;
    }
    auto background = static_cast<COLORREF>(SendMessageA(list, LVM_GETBKCOLOR, 0, 0));
    if (SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 0) {
        RECT below = {client.left, h, client.right, client.bottom};
        HBRUSH brush = CreateSolidBrush(background);
        FillRect(dc, &below, brush);
        DeleteObject(brush);
        return;
    }
    HPEN linePen = CreatePen(PS_SOLID, 0, colour);
    HPEN backgroundPen = CreatePen(PS_SOLID, 0, background);
    {
        SelectedObject selected(dc, linePen);
        RECT row0 = {LVIR_BOUNDS, 0, 0, 0};
        SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row0));
        int rowHeight = row0.bottom - row0.top;
        if (rowHeight > 0) {
            int y = row0.bottom - 1;
            while (y < 0)
                y += rowHeight;
            for (; y < client.bottom; y += rowHeight)
                if (y > h)
                    DrawLine(dc, 0, y, client.right, y);
        }
        int top = h;
        if (listModule.themedLook == 0) {
            SelectObject(dc, backgroundPen);
            DrawLine(dc, 0, h, client.right, h);
            SelectObject(dc, linePen);
            DrawLine(dc, 0, h + 1, client.right, h + 1);
            top = h + 1;
        }
        int columns = header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
        if (columns >= 1)
            DrawLine(dc, row0.right, top, row0.right, client.bottom);
        for (int column = 1; column < columns; ++column) {
            RECT cell = {LVIR_BOUNDS, column, 0, 0};
            SendMessageA(list, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&cell));
            DrawLine(dc, cell.left, top, cell.left, client.bottom);
        }
    }
    DeleteObject(linePen);
    DeleteObject(backgroundPen);
}

void VolumeChanged(WPARAM event, LPARAM header)
{
    const auto* broadcast = reinterpret_cast<const DEV_BROADCAST_HDR*>(header);
    if (!broadcast || broadcast->dbch_devicetype != DBT_DEVTYP_VOLUME)
        return;
    VolumeNotice notice;
    if (event == DBT_DEVICEARRIVAL)
        notice.change = VolumeChange::Arrival;
    else if (event == DBT_DEVICEREMOVECOMPLETE)
        notice.change = VolumeChange::Removal;
    else
        return;
    notice.unitMask = reinterpret_cast<const DEV_BROADCAST_VOLUME*>(header)->dbcv_unitmask;
    ForEachControl(ApplyVolumeChange, &notice);
}
