// The file list's operation table: what the by-number functions reach for a control of kind
// 23. Every operation takes the control's slot; the list view is the slot's window and the
// record its controlRecord. UI thread only.
#include "filelist/FileListStateWin32.h"
#include <cstring>
#include "filelist/FileListWin32.h"
#include "filelist/HandleMessageWin32.h"
#include "filelist/MonitorWin32.h"
#include "winlib/ModuleWin32.h"

namespace {

constexpr DWORD ViewBits = LVS_TYPEMASK;  // the low two bits of the style

void CopyOut(const char* text, char* out, std::size_t outSize)
{
    if (!out || outSize == 0)
        return;
    std::size_t length = strnlen(text, outSize - 1);
    std::memcpy(out, text, length);
    out[length] = 0;
}

LRESULT Send(ControlSlot* slot, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageA(ListWindowOf(slot), message, wParam, lParam);
}

// The row's ItemKind; false when the row does not exist.
bool RowKind(ControlSlot* slot, std::int32_t row, std::int32_t* kind, bool* selected)
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM | LVIF_STATE;
    item.iItem = row;
    item.stateMask = LVIS_SELECTED;
    if (row < 0 || !Send(slot, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)))
        return false;
    *kind = static_cast<std::int32_t>(item.lParam);
    if (selected)
        *selected = (item.state & LVIS_SELECTED) != 0;
    return true;
}

bool IsDriveKind(std::int32_t kind) { return kind >= 0 && kind < 32; }

void ListRelease(ControlSlot* slot)
{
    ControlRecord* record = RecordOf(slot);
    if (!record)
        return;
    if (record->requesterWindow)   // the requester closes, frees its icon, enables the list
        SendMessageA(reinterpret_cast<HWND>(record->requesterWindow), WM_CLOSE, 0, 0);
    UnwatchFolder(ListWindowOf(slot));
    slot->controlRecord = nullptr;
    ModuleFree(record);
}

std::int32_t ListGetState(ControlSlot* slot)
{
    return static_cast<std::int32_t>(Send(slot, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void ListGetText(ControlSlot* slot, char* out, std::size_t outSize)
{
    ControlRecord* record = RecordOf(slot);
    CopyOut(record ? record->folder : "", out, outSize);
}

void ListSetText(ControlSlot* slot, const char* text) { FillList(slot, text); }

std::int32_t ListRemoveItem(ControlSlot* slot, std::int32_t row)
{
    return static_cast<std::int32_t>(Send(slot, LVM_DELETEITEM, row, 0));
}

std::int32_t ListCountItems(ControlSlot* slot)
{
    return static_cast<std::int32_t>(Send(slot, LVM_GETITEMCOUNT, 0, 0));
}

std::int32_t ListGetItemState(ControlSlot* slot, std::int32_t row)
{
    std::int32_t kind = 0;
    bool selected = false;
    if (!RowKind(slot, row, &kind, &selected))
        return ItemStateFolder;   // a row that does not exist reads as an unselected non-file
    return (kind == File ? ItemStateFile : ItemStateFolder) | (selected ? ItemStateSelected : 0);
}

void ListGetItemText(ControlSlot* slot, std::int32_t row, std::int32_t column, char* out, std::size_t outSize)
{
    CopyOut("", out, outSize);
    char text[PathBufferSize] = "";
    if (row == -1) {
        LVCOLUMNA header = {};
        header.mask = LVCF_TEXT;
        header.pszText = text;
        header.cchTextMax = sizeof text;
        if (Send(slot, LVM_GETCOLUMNA, column, reinterpret_cast<LPARAM>(&header)))
            CopyOut(text, out, outSize);
        return;
    }
    std::int32_t kind = 0;
    if (!RowKind(slot, row, &kind, nullptr))
        return;
    if (kind == MyDocuments) {
        CopyOut(myDocumentsPath, out, outSize);
    } else if (IsDriveKind(kind)) {
        char root[4] = {static_cast<char>('A' + kind), ':', '\\', 0};
        CopyOut(root, out, outSize);
    } else {
        LVITEMA cell = {};
        cell.iSubItem = column;
        cell.pszText = text;
        cell.cchTextMax = sizeof text;
        Send(slot, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&cell));
        CopyOut(text, out, outSize);
    }
}

void ListSetItemText(ControlSlot* slot, std::int32_t row, const char* text, std::int32_t column)
{
    char copy[PathBufferSize];
    CopyOut(text ? text : "", copy, sizeof copy);
    if (row == -1) {
        LVCOLUMNA header = {};
        header.mask = LVCF_TEXT;
        header.pszText = copy;
        Send(slot, LVM_SETCOLUMNA, column, reinterpret_cast<LPARAM>(&header));
        return;
    }
    LVITEMA cell = {};
    cell.iSubItem = column;
    cell.pszText = copy;
    Send(slot, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&cell));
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

void ListSetAttribute(ControlSlot* slot, std::int32_t attribute, std::int32_t value)
{
    if (attribute != DisplayModeAttribute)
        return;
    HWND list = ListWindowOf(slot);
    auto style = static_cast<DWORD>(GetWindowLongPtrA(list, GWL_STYLE));
    SetWindowLongPtrA(list, GWL_STYLE, static_cast<LONG_PTR>((style & ~ViewBits) | ViewStyleOfMode(value)));
    RedrawWindow(list, nullptr, nullptr, RDW_UPDATENOW);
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
        Send(slot, LVM_SETTEXTCOLOR, 0, colour == -1 ? defaultTextColour : colour);
        slot->textColour = colour;
    } else if (kind == BackgroundColour) {
        std::int32_t shown = colour == -1 ? defaultBackColour : colour;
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

}  // namespace

void FillListOperations(ControlOperations* table)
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
}
