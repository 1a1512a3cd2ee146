// The file list's operation table: what the by-number functions reach for a control of kind
// 23. Every operation takes the control's slot; the list view is the slot's window and the
// record its controlRecord. UI thread only.
#include "filelist/ListOperationsWin32.h"
#include <cstring>
#include "filelist/FileListModuleWin32.h"
#include "filelist/FileListWin32.h"
#include "filelist/HandleMessageWin32.h"
#include "filelist/monitor/MonitorWin32.h"
#include "filelist/navigation/NavigationRules.h"
#include "filelist/rows/CellTextWin32.h"
#include "filelist/rows/FileIconsWin32.h"
#include "filelist/rows/FillListWin32.h"
#include "filelist/rows/OwnerDataWin32.h"
#include "winlib/BoundedText.h"
#include "winlib/ModuleWin32.h"

static_assert(DialogWantsArrows == DLGC_WANTARROWS && DialogWantsMessage == DLGC_WANTMESSAGE &&
                  DialogWantsChars == DLGC_WANTCHARS,
              "the dialog codes");
static_assert(KeyDownMessage == WM_KEYDOWN && CharMessage == WM_CHAR && ReturnKey == VK_RETURN,
              "the keyboard message and key a dialog host asks about");

namespace {

constexpr DWORD ViewBits = LVS_TYPEMASK;   // the low two bits of the style

LRESULT Send(ControlSlot* slot, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageA(ListWindowOf(slot), message, wParam, lParam);
}

// The shown row at display position row; nullptr when there is none.
const ListingRow* ShownRow(ControlSlot* slot, std::int32_t row)
{
    ControlRecord* record = RecordOf(slot);
    return record ? record->rows->AtPosition(row) : nullptr;
}

bool IsSelected(ControlSlot* slot, std::int32_t row)
{
    return (Send(slot, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

void ListRelease(ControlSlot* slot)
{
    ControlRecord* record = RecordOf(slot);
    if (!record)
        return;
    if (record->requesterWindow)   // the requester closes, frees its icon, enables the list
        SendMessageA(reinterpret_cast<HWND>(record->requesterWindow), WM_CLOSE, 0, 0);
    UnwatchFolder(ListWindowOf(slot));
    ReleaseFileIcons(slot);
    auto* control = static_cast<FileListControl*>(slot->controlRecord);
    slot->controlRecord = nullptr;
    control->~FileListControl();
    ModuleFree(control);
}

std::int32_t ListGetState(ControlSlot* slot)
{
    return static_cast<std::int32_t>(Send(slot, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void ListGetText(ControlSlot* slot, char* out, std::size_t outSize)
{
    ControlRecord* record = RecordOf(slot);
    CopyBounded(out, outSize, record ? record->folder : "");
}

void ListSetText(ControlSlot* slot, const char* text)
{
    FillList(slot, text);
}

std::int32_t ListRemoveItem(ControlSlot* slot, std::int32_t row)
{
    if (!ShownRow(slot, row))
        return 0;
    ControlRecord* record = RecordOf(slot);
    if (record->rows->RowIndexAt(static_cast<std::size_t>(row)) + 1 == record->widestLabel)
        record->widestLabel = 0;   // measured again when next needed
    record->rows->RemoveFromOrder(static_cast<std::size_t>(row));
    return static_cast<std::int32_t>(Send(slot, LVM_DELETEITEM, row, 0));   // the view's count and states follow
}

std::int32_t ListCountItems(ControlSlot* slot)
{
    ControlRecord* record = RecordOf(slot);
    return record ? static_cast<std::int32_t>(record->rows->Count()) : 0;
}

std::int32_t ListGetItemState(ControlSlot* slot, std::int32_t row)
{
    const ListingRow* shown = ShownRow(slot, row);
    if (!shown)
        return ItemStateFolder;   // a row that does not exist reads as an unselected non-file
    return (shown->kind == File ? ItemStateFile : ItemStateFolder) | (IsSelected(slot, row) ? ItemStateSelected : 0);
}

void ListGetItemText(ControlSlot* slot, std::int32_t row, std::int32_t column, char* out, std::size_t outSize)
{
    CopyBounded(out, outSize, "");
    char text[PathBufferSize] = "";
    if (row == -1) {
        LVCOLUMNA header = {};
        header.mask = LVCF_TEXT;
        header.pszText = text;
        header.cchTextMax = sizeof text;
        if (Send(slot, LVM_GETCOLUMNA, column, reinterpret_cast<LPARAM>(&header)))
            CopyBounded(out, outSize, text);
        return;
    }
    const ListingRow* shown = ShownRow(slot, row);
    if (!shown)
        return;
    if (shown->kind == MyDocuments) {
        CopyBounded(out, outSize, listModule.myDocumentsPath);
    } else if (IsDriveKind(shown->kind)) {
        char root[4];
        DriveRootText(shown->kind, root);
        CopyBounded(out, outSize, root);
    } else {
        ControlRecord* record = RecordOf(slot);
        CopyBounded(out, outSize, RowCellText(*record->rows, *shown, ColumnKindAt(record, column), text, sizeof text));
    }
}

// Only the header's captions can be set: the rows' texts are the rows' own.
void ListSetItemText(ControlSlot* slot, std::int32_t row, const char* text, std::int32_t column)
{
    if (row != -1)
        return;
    char copy[PathBufferSize];
    CopyBounded(copy, sizeof copy, text ? text : "");
    LVCOLUMNA header = {};
    header.mask = LVCF_TEXT;
    header.pszText = copy;
    Send(slot, LVM_SETCOLUMNA, column, reinterpret_cast<LPARAM>(&header));
}

void ListRemoveColumn(ControlSlot* slot, std::int32_t position)
{
    ControlRecord* record = RecordOf(slot);
    if (!record || position < 0 || position >= record->columnCount || !Send(slot, LVM_DELETECOLUMN, position, 0))
        return;
    std::memmove(record->columnKinds + position, record->columnKinds + position + 1,
                 static_cast<std::size_t>(record->columnCount - position - 1));
    record->columnCount--;
    record->columnKinds[record->columnCount] = ColumnCustom;
}

// Display modes 0 to 3 and the style bits that show them; any other value: large icons.
DWORD ViewStyleOfMode(std::int32_t mode)
{
    switch (mode) {
    case 1:
        return LVS_SMALLICON;
    case 2:
        return LVS_LIST;
    case 3:
        return LVS_REPORT;
    default:
        return LVS_ICON;
    }
}

std::int32_t ModeOfViewStyle(DWORD style)
{
    switch (style & ViewBits) {
    case LVS_SMALLICON:
        return 1;
    case LVS_LIST:
        return 2;
    case LVS_REPORT:
        return 3;
    default:
        return 0;
    }
}

std::int32_t ListGetAttribute(ControlSlot* slot, std::int32_t attribute)
{
    if (attribute != DisplayModeAttribute)
        return 0;
    return ModeOfViewStyle(static_cast<DWORD>(GetWindowLongPtrA(ListWindowOf(slot), GWL_STYLE)));
}

void SetStyle(HWND list, DWORD style)
{
    SetWindowLongPtrA(list, GWL_STYLE, static_cast<LONG_PTR>(style));
}

// A switch of the view keeps what the user sees (item width, positions after the arrange,
// selection, focus, top row) and lets the list view lay its items out once: the new view
// without auto-arrange while painting is off, painting on so that the scroll bars settle on the
// final area, then one arrange with painting off and the style restored. The small icon and
// list views size their items by the widest label, which the list view finds by asking every
// row: the widest row, measured once per fill, then answers alone.
void ListSetAttribute(ControlSlot* slot, std::int32_t attribute, std::int32_t value)
{
    if (attribute != DisplayModeAttribute)
        return;
    HWND list = ListWindowOf(slot);
    const std::int32_t number = slot->number;
    auto style = static_cast<DWORD>(GetWindowLongPtrA(list, GWL_STYLE));
    const DWORD view = ViewStyleOfMode(value);
    const DWORD wanted = (style & ~ViewBits) | view;
    const bool iconView = view == LVS_ICON || view == LVS_SMALLICON;
    const bool arrange = iconView && (style & LVS_AUTOARRANGE);
    if (view == LVS_SMALLICON || view == LVS_LIST) {
        MeasureWidestLabel(slot);
        RecordOf(slot)->widestLabelOnly = true;
    }
    // The list view rearranges its rows and may notify: the list is found again after each step.
    {
        PaintingSuspended painting(list);
        SetStyle(list, arrange ? wanted & ~LVS_AUTOARRANGE : wanted);
    }
    if (arrange && FileListSlot(number)) {
        PaintingSuspended painting(list);
        SendMessageA(list, LVM_ARRANGE, LVA_DEFAULT, 0);
        SetStyle(list, wanted);
    }
    if (ControlSlot* found = FileListSlot(number)) {
        RecordOf(found)->widestLabelOnly = false;
        RedrawWindow(list, nullptr, nullptr, RDW_UPDATENOW);
    }
}

std::int32_t ListGetItemAttribute(ControlSlot* slot, std::int32_t, std::int32_t attribute, std::int32_t column)
{
    if (attribute != ColumnWidthAttribute)
        return 0;
    return static_cast<std::int32_t>(Send(slot, LVM_GETCOLUMNWIDTH, column, 0));
}

void ListSetItemAttribute(ControlSlot* slot, std::int32_t, std::int32_t attribute, std::int32_t value,
                          std::int32_t column)
{
    if (attribute == ColumnWidthAttribute)
        Send(slot, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(value & 0xFFFF, 0));
}

void ListSetColour(ControlSlot* slot, std::int32_t kind, std::int32_t colour)
{
    if (kind == TextColour) {
        Send(slot, LVM_SETTEXTCOLOR, 0, colour == -1 ? listModule.defaultTextColour : colour);
        slot->textColour = colour;
    } else if (kind == BackgroundColour) {
        std::int32_t shown = colour == -1 ? listModule.defaultBackColour : colour;
        Send(slot, LVM_SETTEXTBKCOLOR, 0, shown);
        Send(slot, LVM_SETBKCOLOR, 0, shown);
        slot->backColour = colour;
    } else if (kind == LineColour) {
        RecordOf(slot)->lineColour = colour;   // -1: no line painting
    }
    RedrawWindow(ListWindowOf(slot), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_INTERNALPAINT | RDW_FRAME);
}

std::int32_t ListGetColour(ControlSlot* slot, std::int32_t kind)
{
    switch (kind) {
    case TextColour:
        return slot->textColour;
    case BackgroundColour:
        return slot->backColour;
    case LineColour:
        return RecordOf(slot)->lineColour;
    default:
        return -1;
    }
}

std::uint32_t ListDialogCodeOf(ControlSlot*, std::uint32_t code, std::uint32_t message, std::uintptr_t key)
{
    return ListDialogCode(code, message, key);
}

}   // namespace

void InitListOperations(ControlOperations* table)
{
    *table = ControlOperations{};
    table->kind = FileListKind;
    table->length = sizeof *table;
    table->HandleMessage = HandleMessage;
    table->ReleaseControl = ListRelease;
    table->GetState = ListGetState;
    table->GetText = ListGetText;
    table->SetText = ListSetText;
    table->RemoveItem = ListRemoveItem;
    table->CountItems = ListCountItems;
    table->GetItemState = ListGetItemState;
    table->GetItemText = ListGetItemText;
    table->SetItemText = ListSetItemText;
    table->AddColumn = AddColumn;
    table->RemoveColumn = ListRemoveColumn;
    table->GetAttribute = ListGetAttribute;
    table->SetAttribute = ListSetAttribute;
    table->GetItemAttribute = ListGetItemAttribute;
    table->SetItemAttribute = ListSetItemAttribute;
    table->SetColour = ListSetColour;
    table->GetColour = ListGetColour;
    table->DialogCode = ListDialogCodeOf;
}
