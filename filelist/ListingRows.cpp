// The fill's rows in memory, their listing order and the sort of that order.
#include "filelist/ListingRows.h"
#include <cstdlib>
#include <cstring>
#include "filelist/ColumnText.h"

namespace {

constexpr std::size_t MaxPathLength = PathBufferSize - 1;

// Grows an array to hold `needed` items, doubling from `first`; nullptr (block kept) on failure.
void* Grow(void* block, std::size_t& capacity, std::size_t needed, std::size_t itemSize, std::size_t first)
{
    if (needed <= capacity)
        return block;
    std::size_t grown = capacity ? capacity : first;
    while (grown < needed)
        grown *= 2;
    void* moved = std::realloc(block, grown * itemSize);
    if (moved)
        capacity = grown;
    return moved;
}

int CompareDriveKeys(const SortKey* a, const SortKey* b, std::int32_t direction)
{
    return CompareDriveOrder(a->kind, b->kind, direction);
}

bool HasNameColumn(const ControlRecord& record)
{
    for (int c = 0; c < record.columnCount; ++c)
        if (record.columnKinds[c] == ColumnName)
            return true;
    return false;
}

}  // namespace

ListingRows::~ListingRows()
{
    std::free(rows);
    std::free(names);
    std::free(order);
    std::free(keys);
    std::free(keyOrder);
}

bool ListingRows::AddText(std::string_view text, std::uint32_t* offset)
{
    void* grown = Grow(names, nameCapacity, namesUsed + text.size() + 1, 1, 65536);
    if (!grown)
        return false;
    names = static_cast<char*>(grown);
    *offset = static_cast<std::uint32_t>(namesUsed);
    std::memcpy(names + namesUsed, text.data(), text.size());
    names[namesUsed + text.size()] = 0;
    namesUsed += text.size() + 1;
    return true;
}

ListingRow* ListingRows::Append(std::int32_t kind, RowGroup group, std::int32_t icon, std::string_view name)
{
    void* grown = Grow(rows, rowCapacity, count + 1, sizeof(ListingRow), 256);
    if (!grown)
        return nullptr;
    rows = static_cast<ListingRow*>(grown);
    std::uint32_t nameOffset;
    if (!AddText(name, &nameOffset))
        return nullptr;
    ListingRow* row = &rows[count++];
    *row = ListingRow{};
    row->kind = kind;
    row->group = group;
    row->icon = icon;
    row->name = nameOffset;
    return row;
}

void ListingRows::SetTypeName(ListingRow* row, const char* typeName, const char* typeNamePool, std::size_t poolUsed)
{
    if (typeNamePool && typeName >= typeNamePool && typeName < typeNamePool + poolUsed) {
        row->typeName = static_cast<std::uint32_t>(typeName - typeNamePool);
        return;
    }
    std::uint32_t offset = 0;   // a name from outside the cache is copied
    row->typeName = AddText(typeName ? typeName : "", &offset) ? (offset | TypeInNamePool) : 0;
}

const char* ListingRows::TypeName(const ListingRow& row, const char* typeNamePool) const
{
    if (row.typeName & TypeInNamePool)
        return names + (row.typeName & ~TypeInNamePool);
    return typeNamePool ? typeNamePool + row.typeName : "";
}

// One enumeration may meet folders and files mixed; the listing order groups them, each group
// in the order it was found.
bool ListingRows::BuildOrder()
{
    order = static_cast<std::uint32_t*>(std::malloc(sizeof(std::uint32_t) * (count ? count : 1)));
    if (!order)
        return false;
    std::size_t next = 0;
    for (int group = ParentGroup; group <= OtherGroup; ++group)
        for (std::size_t i = 0; i < count; ++i)
            if (rows[i].group == group)
                order[next++] = static_cast<std::uint32_t>(i);
    return true;
}

bool OrderListingRows(ListingRows& rows, const ControlRecord& record, const char* typeNamePool)
{
    if (!rows.order || record.sortColumn < 0 || record.sortColumn >= record.columnCount)
        return false;
    std::uint8_t kind = record.columnKinds[record.sortColumn];
    bool driveList = record.folder[0] == 0;
    SortComparator compare = kind == ColumnName && driveList ? CompareDriveKeys : ComparatorForColumn(kind);
    if (!compare)
        return false;
    if (IsDateColumn(kind) && !HasNameColumn(record))
        return true;   // a date sort needs the Name column; without one the order stays
    std::size_t n = rows.count;
    if (n < 2)
        return true;
    rows.keys = static_cast<SortKey*>(std::malloc(sizeof(SortKey) * n));
    rows.keyOrder = static_cast<SortKey**>(std::malloc(sizeof(SortKey*) * n));
    if (!rows.keys || !rows.keyOrder)
        return false;
    // Attribute letters are made for the sort only; their offsets become pointers once the
    // pool has stopped moving.
    for (std::size_t i = 0; i < n; ++i) {
        const ListingRow& row = rows.rows[i];
        SortKey& key = rows.keys[i];
        key.kind = row.kind;
        key.key = 0;
        if (kind == ColumnSize) {
            char size[SizeTextSize] = "";
            if (row.kind == File)
                FormatSizeText(row.size, size, sizeof size);
            key.key = SizeSortKey(size);
        } else if (kind == ColumnCreated) {
            key.key = row.created;
        } else if (kind == ColumnModified) {
            key.key = row.written;
        } else if (kind == ColumnAccessed) {
            key.key = row.accessed;
        } else if (kind == ColumnAttributes) {
            char letters[AttributeTextSize] = "";
            if (IsListedEntry(row))
                FormatAttributeText(row.attributes, letters, sizeof letters);
            std::uint32_t offset = 0;
            if (!rows.AddText(letters, &offset))
                return false;
            key.key = offset;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const ListingRow& row = rows.rows[i];
        SortKey& key = rows.keys[i];
        if (kind == ColumnName)
            SetKeyText(&key, rows.Name(row));
        else if (kind == ColumnType)
            SetKeyText(&key, row.kind == File ? rows.TypeName(row, typeNamePool) : "");
        else if (kind == ColumnAttributes)
            SetKeyText(&key, rows.names + key.key);
        else if (kind == ColumnCustom)
            SetKeyText(&key, "");
    }
    for (std::size_t i = 0; i < n; ++i)
        rows.keyOrder[i] = &rows.keys[rows.order[i]];
    SortKeyOrder(rows.keyOrder, n, compare, record.sortDirection);
    for (std::size_t i = 0; i < n; ++i)
        rows.order[i] = static_cast<std::uint32_t>(rows.keyOrder[i] - rows.keys);
    return true;
}

const char* ListingCellText(const ListingRows& rows, const ListingRow& row, std::uint8_t columnKind,
                            const char* typeNamePool, char* scratch, std::size_t scratchSize)
{
    switch (columnKind) {
    case ColumnName:
        return rows.Name(row);
    case ColumnSize:
        if (row.kind != File)
            return "";
        FormatSizeText(row.size, scratch, scratchSize);
        return scratch;
    case ColumnType:
        return row.kind == File ? rows.TypeName(row, typeNamePool) : "";
    case ColumnAttributes:
        if (!IsListedEntry(row))
            return "";
        FormatAttributeText(row.attributes, scratch, scratchSize);
        return scratch;
    default:   // custom columns stay empty; dates are the platform's
        return "";
    }
}

bool JoinPath(const char* folder, std::string_view name, char* out)
{
    std::size_t folderLength = std::strlen(folder);
    if (folderLength + name.size() > MaxPathLength)
        return false;
    std::memcpy(out, folder, folderLength);
    std::memcpy(out + folderLength, name.data(), name.size());
    out[folderLength + name.size()] = 0;
    return true;
}

bool IsDotEntry(const char* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}
