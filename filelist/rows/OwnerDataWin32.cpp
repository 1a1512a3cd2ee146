// Answers to the owner-data list view, from the control's rows. UI thread only; the texts are
// made on demand for the cells being painted or read.
#include "filelist/rows/OwnerDataWin32.h"
#include <cstring>
#include "filelist/FileListModuleWin32.h"
#include "filelist/navigation/TypeAhead.h"
#include "filelist/rows/CellTextWin32.h"
#include "filelist/rows/FileIconsWin32.h"
#include "filelist/rows/WideTextWin32.h"
#include "winlib/BoundedText.h"
#include "winlib/HandlesWin32.h"

namespace {

struct DisplayRequest {
    UINT mask;
    int row;
    int* image;
    LPARAM* data;
};

// Image and data value; the row, or nullptr for a position where no row is shown. The list view
// keeps no data values of its own: LVM_GETITEM with LVIF_PARAM asks here (Wine's comctl32;
// checked by tests/scripts/filelist_listview_facts.lua).
const ListingRow* AnswerRow(ControlSlot* slot, const DisplayRequest& request)
{
    const ListingRow* row = RecordOf(slot)->rows->AtPosition(request.row);
    if (!row)
        return nullptr;
    if (request.mask & LVIF_IMAGE)
        *request.image = RowIcon(slot, static_cast<std::size_t>(request.row));
    if (request.mask & LVIF_PARAM)
        *request.data = row->kind;
    return row;
}

// The text a row shows in a column, wide: the shown name in the Name column when the row has
// one, else its cell text widened.
void CopyShownCell(ControlRecord* record, const ListingRow& row, int column, WCHAR* out, int outCount)
{
    if (!out || outCount <= 0)
        return;
    const ListingRows& rows = *record->rows;
    std::uint8_t kind = ColumnKindAt(record, column);
    const char16_t* shown = kind == ColumnName ? rows.ShownName(row) : nullptr;
    if (shown) {
        CopyBounded(reinterpret_cast<char16_t*>(out), static_cast<std::size_t>(outCount), shown);
        return;
    }
    char scratch[PathBufferSize];
    WidenAnsi(RowCellText(rows, row, kind, scratch, sizeof scratch), reinterpret_cast<char16_t*>(out),
              static_cast<std::size_t>(outCount));
}

// While a view switch measures the labels, every row but the widest shows "" as its label.
bool LabelHidden(const ControlRecord* record, int position, int column)
{
    return record->widestLabelOnly && column == 0 &&
        record->rows->RowIndexAt(static_cast<std::size_t>(position)) + 1 != record->widestLabel;
}

constexpr UINT FirstTableCharacter = 0x20;
constexpr UINT LastTableCharacter = 0x7E;

// The width of a label of printable ASCII from its characters' advances; false for any other.
bool SumOfAdvances(const char* text, const INT* advances, LONG* width)
{
    LONG sum = 0;
    for (; *text; ++text) {
        auto c = static_cast<unsigned char>(*text);
        if (c < FirstTableCharacter || c > LastTableCharacter)
            return false;
        sum += advances[c];
    }
    *width = sum;
    return true;
}

#ifndef LVFI_SUBSTRING
#define LVFI_SUBSTRING 0x0004   // Vista and later; the headers name it only for such targets
#endif
static_assert(FindByData == LVFI_PARAM && FindWhole == LVFI_STRING && FindSubstring == LVFI_SUBSTRING &&
                  FindPrefix == LVFI_PARTIAL && FindWrap == LVFI_WRAP && FindNearestXY == LVFI_NEARESTXY,
              "search flags");

// A row matches as the list view's own search compares, ignoring case: the name the row shows
// begins with the text or is the text; or the row's data value (its kind) is the one asked for.
struct RowSearch {
    const ListingRows* rows;
    FindMatch match;
    LPARAM data;
};

bool RowMatches(void* context, std::size_t position, std::u16string_view text)
{
    const auto* search = static_cast<const RowSearch*>(context);
    const ListingRow& row = search->rows->RowInOrder(position);
    if (search->match == FindMatch::Data)
        return row.kind == search->data;
    char16_t widened[PathBufferSize];
    const char16_t* name = search->rows->ShownName(row);
    if (!name) {
        WidenAnsi(search->rows->Name(row), widened, PathBufferSize);
        name = widened;
    }
    int nameLength = 0;
    while (name[nameLength])
        ++nameLength;
    bool whole = search->match == FindMatch::Whole;
    int compared = whole ? nameLength : static_cast<int>(text.size());
    if (nameLength < compared || (whole && nameLength != static_cast<int>(text.size())))
        return false;
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, reinterpret_cast<const WCHAR*>(name), compared,
                          reinterpret_cast<const WCHAR*>(text.data()), static_cast<int>(text.size())) == CSTR_EQUAL;
}

// Wine: the list view's type-ahead puts the first position to search in iStart (LVM_FINDITEM's
// start is passed on unchanged, and the search begins after it). The type-ahead is the search
// that arrives while the list view handles a typed character.
std::intptr_t Find(ControlSlot* slot, UINT flags, LPARAM data, const char16_t* text, int start)
{
    FindRequest request = ReadFindFlags(flags);
    if (request.match == FindMatch::Nothing || (!text && request.match != FindMatch::Data))
        return -1;
    ControlRecord* record = RecordOf(slot);
    RowSearch search{record->rows, request.match, data};
    bool typeAhead = slot->messageInProcess == WM_CHAR;
    return FindRow(record->rows->Count(), FirstPositionOfSearch(start, typeAhead), text ? text : u"", request.wrap,
                   typeAhead, RowMatches, &search);
}

}   // namespace

void AnswerDisplayInfo(ControlSlot* slot, const NMHDR* header)
{
    ControlRecord* record = RecordOf(slot);
    if (header->code == LVN_GETDISPINFOW) {
        LVITEMW& item = const_cast<NMLVDISPINFOW*>(reinterpret_cast<const NMLVDISPINFOW*>(header))->item;
        const ListingRow* row = AnswerRow(slot, {item.mask, item.iItem, &item.iImage, &item.lParam});
        if (!row || !(item.mask & LVIF_TEXT))
            return;
        if (!LabelHidden(record, item.iItem, item.iSubItem))
            CopyShownCell(record, *row, item.iSubItem, item.pszText, item.cchTextMax);
        else if (item.pszText && item.cchTextMax > 0)
            item.pszText[0] = 0;
        return;
    }
    LVITEMA& item = const_cast<NMLVDISPINFOA*>(reinterpret_cast<const NMLVDISPINFOA*>(header))->item;
    const ListingRow* row = AnswerRow(slot, {item.mask, item.iItem, &item.iImage, &item.lParam});
    if (row && (item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        char scratch[PathBufferSize];
        CopyBounded(
            item.pszText, static_cast<std::size_t>(item.cchTextMax),
            LabelHidden(record, item.iItem, item.iSubItem)
                ? ""
                : RowCellText(*record->rows, *row, ColumnKindAt(record, item.iSubItem), scratch, sizeof scratch));
    }
}

void MeasureWidestLabel(ControlSlot* slot)
{
    ControlRecord* record = RecordOf(slot);
    if (!record || record->widestLabel)
        return;
    HWND list = ListWindowOf(slot);
    HDC dc = GetDC(list);
    if (!dc)
        return;
    {
        SelectedObject font(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
        // A label of printable ASCII is as wide as its characters' advances together, read once;
        // any other label is measured whole.
        INT advances[LastTableCharacter + 1] = {};
        const bool table = GetCharWidth32W(dc, FirstTableCharacter, LastTableCharacter, advances + FirstTableCharacter);
        const ListingRows& rows = *record->rows;
        const std::uint8_t kind = ColumnKindAt(record, 0);
        LONG widest = -1;
        char scratch[PathBufferSize];
        WCHAR text[PathBufferSize];
        for (std::size_t i = 0; i < rows.Count(); ++i) {
            const ListingRow& row = rows.RowInOrder(i);
            const char* narrow = kind == ColumnName && rows.ShownName(row)
                ? nullptr
                : RowCellText(rows, row, kind, scratch, sizeof scratch);
            LONG width = 0;
            if (!table || !narrow || !SumOfAdvances(narrow, advances, &width)) {
                CopyShownCell(record, row, 0, text, PathBufferSize);
                SIZE size = {};
                GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
                width = size.cx;
            }
            if (width > widest) {
                widest = width;
                record->widestLabel = rows.RowIndexAt(i) + 1;
            }
        }
    }
    ReleaseDC(list, dc);
}

std::intptr_t FindItem(ControlSlot* slot, const NMHDR* header)
{
    if (header->code == LVN_ODFINDITEMW) {
        const auto* item = reinterpret_cast<const NMLVFINDITEMW*>(header);
        return Find(slot, item->lvfi.flags, item->lvfi.lParam, reinterpret_cast<const char16_t*>(item->lvfi.psz),
                    item->iStart);
    }
    const auto* item = reinterpret_cast<const NMLVFINDITEMA*>(header);
    char16_t text[PathBufferSize];
    if (item->lvfi.psz)
        WidenAnsi(item->lvfi.psz, text, PathBufferSize);
    return Find(slot, item->lvfi.flags, item->lvfi.lParam, item->lvfi.psz ? text : nullptr, item->iStart);
}
