// Answers to the owner-data list view, from the control's rows. UI thread only; the texts are
// made on demand for the cells being painted or read.
#include "filelist/OwnerDataWin32.h"
#include <cstring>
#include "filelist/CellTextWin32.h"
#include "filelist/FileListModuleWin32.h"
#include "filelist/TypeAhead.h"

namespace {

struct DisplayRequest {
    UINT mask;
    int row;
    int column;
    int* image;
    LPARAM* data;
};

// The text of a cell, or nullptr for a row that is not shown.
const char* CellOf(ControlRecord* record, int row, int column, char* scratch, std::size_t scratchSize)
{
    const ListingRows& rows = *record->rows;
    if (row < 0 || static_cast<std::size_t>(row) >= rows.Count())
        return nullptr;
    std::uint8_t kind = column >= 0 && column < record->columnCount ? record->columnKinds[column] : std::uint8_t{ColumnCustom};
    return RowCellText(rows, rows.RowInOrder(static_cast<std::size_t>(row)), kind, scratch, scratchSize);
}

// Image and data value; false for a row that is not shown.
bool AnswerRow(ControlRecord* record, const DisplayRequest& request)
{
    const ListingRows& rows = *record->rows;
    if (request.row < 0 || static_cast<std::size_t>(request.row) >= rows.Count())
        return false;
    const ListingRow& row = rows.RowInOrder(static_cast<std::size_t>(request.row));
    if (request.mask & LVIF_IMAGE)
        *request.image = row.icon;
    if (request.mask & LVIF_PARAM)
        *request.data = row.kind;
    return true;
}

void CopyNarrow(const char* text, char* out, int outCount)
{
    if (!out || outCount <= 0)
        return;
    std::size_t length = strnlen(text, static_cast<std::size_t>(outCount) - 1);
    std::memcpy(out, text, length);
    out[length] = 0;
}

void CopyWide(const char* text, WCHAR* out, int outCount)
{
    if (!out || outCount <= 0)
        return;
    if (MultiByteToWideChar(CP_ACP, 0, text, -1, out, outCount) <= 0) {
        out[0] = 0;   // too long for the buffer: cut at its end
        int written = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(std::strlen(text)), out, outCount - 1);
        out[written > 0 ? written : 0] = 0;
    }
}

struct PrefixSearch {
    const ListingRows* rows;
};

// Case-insensitive as the list view's own search: the row's name begins with the prefix.
bool NameBeginsWith(void* context, std::size_t position, std::string_view prefix)
{
    const auto* search = static_cast<const PrefixSearch*>(context);
    const char* name = search->rows->Name(search->rows->RowInOrder(position));
    std::size_t length = strnlen(name, prefix.size());
    if (length < prefix.size())
        return false;
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, name, static_cast<int>(prefix.size()),
                          prefix.data(), static_cast<int>(prefix.size())) == CSTR_EQUAL;
}

bool NameIs(void* context, std::size_t position, std::string_view text)
{
    const auto* search = static_cast<const PrefixSearch*>(context);
    const char* name = search->rows->Name(search->rows->RowInOrder(position));
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, name, -1, text.data(),
                          static_cast<int>(text.size())) == CSTR_EQUAL;
}

std::intptr_t Find(ControlRecord* record, UINT flags, const char* text, int start)
{
    if (!(flags & (LVFI_STRING | LVFI_PARTIAL)) || !text)
        return -1;
    PrefixSearch search{record->rows};
    std::size_t from = start > 0 ? static_cast<std::size_t>(start) : 0;
    return FindRowByPrefix(record->rows->Count(), from, text, (flags & LVFI_WRAP) != 0,
                           (flags & LVFI_PARTIAL) ? NameBeginsWith : NameIs, &search);
}

}  // namespace

void AnswerDisplayInfo(ControlSlot* slot, const NMHDR* header)
{
    ControlRecord* record = RecordOf(slot);
    char scratch[PathBufferSize];
    if (header->code == LVN_GETDISPINFOW) {
        LVITEMW& item = const_cast<NMLVDISPINFOW*>(reinterpret_cast<const NMLVDISPINFOW*>(header))->item;
        if (!AnswerRow(record, {item.mask, item.iItem, item.iSubItem, &item.iImage, &item.lParam}))
            return;
        if (item.mask & LVIF_TEXT)
            if (const char* text = CellOf(record, item.iItem, item.iSubItem, scratch, sizeof scratch))
                CopyWide(text, item.pszText, item.cchTextMax);
        return;
    }
    LVITEMA& item = const_cast<NMLVDISPINFOA*>(reinterpret_cast<const NMLVDISPINFOA*>(header))->item;
    if (!AnswerRow(record, {item.mask, item.iItem, item.iSubItem, &item.iImage, &item.lParam}))
        return;
    if (item.mask & LVIF_TEXT)
        if (const char* text = CellOf(record, item.iItem, item.iSubItem, scratch, sizeof scratch))
            CopyNarrow(text, item.pszText, item.cchTextMax);
}

std::intptr_t FindItem(ControlSlot* slot, const NMHDR* header)
{
    ControlRecord* record = RecordOf(slot);
    if (header->code == LVN_ODFINDITEMW) {
        const auto* find = reinterpret_cast<const NMLVFINDITEMW*>(header);
        if (!(find->lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find->lvfi.psz)
            return -1;
        char text[PathBufferSize];
        int length = WideCharToMultiByte(CP_ACP, 0, find->lvfi.psz, -1, text, sizeof text, nullptr, nullptr);
        if (length <= 0)
            return -1;
        return Find(record, find->lvfi.flags, text, find->iStart);
    }
    const auto* find = reinterpret_cast<const NMLVFINDITEMA*>(header);
    return Find(record, find->lvfi.flags, find->lvfi.psz, find->iStart);
}
