// A file list's rows in memory, their display order and its sort.
#include "filelist/rows/ListingRows.h"
#include <cstdlib>
#include <cstring>
#include <utility>
#include "filelist/rows/ColumnText.h"
#include "winlib/BoundedText.h"
#include "winlib/GrowBlock.h"

namespace {

constexpr std::size_t MaxPathLength = PathBufferSize - 1;

bool IsAscii(const char* text)
{
    for (; *text; ++text)
        if (static_cast<unsigned char>(*text) >= 0x80)
            return false;
    return true;
}

int CompareDriveKeys(const SortKey* a, const SortKey* b, std::int32_t direction)
{
    return CompareDriveOrder(a->kind, b->kind, direction);
}

}   // namespace

ListingRows::~ListingRows()
{
    std::free(rows);
    std::free(names);
    std::free(order);
    std::free(shownNames);
    std::free(times);
}

bool ListingRows::SetShownName(ListingRow* row, std::u16string_view text)
{
    if (!Reserve(CHeapMemory, shownNames, shownCapacity, shownUsed, shownUsed + text.size() + 1, 1024))
        return false;
    std::memcpy(shownNames + shownUsed, text.data(), text.size() * sizeof(char16_t));
    shownNames[shownUsed + text.size()] = 0;
    row->shown = static_cast<std::uint32_t>(shownUsed + 1);
    shownUsed += text.size() + 1;
    return true;
}

bool ListingRows::SetName(ListingRow* row, std::string_view name)
{
    std::uint32_t offset;
    if (!AddText(name, &offset))
        return false;
    row->name = offset;
    return true;
}

void ListingRows::RemoveFromOrder(std::size_t i)
{
    if (!order || i >= shown)
        return;
    std::memmove(order + i, order + i + 1, (shown - i - 1) * sizeof *order);
    --shown;
}

void ListingRows::ShrinkToFit()
{
    if (rows && rowCapacity > count && count > 0 && Regrow(CHeapMemory, rows, count, count))
        rowCapacity = count;
    if (times && timesCapacity > count && count > 0 && Regrow(CHeapMemory, times, 2 * count, 2 * count))
        timesCapacity = count;
    if (names && nameCapacity > namesUsed && namesUsed > 0 && Regrow(CHeapMemory, names, namesUsed, namesUsed))
        nameCapacity = namesUsed;
}

void ListingRows::Swap(ListingRows& other)
{
    std::swap(rows, other.rows);
    std::swap(count, other.count);
    std::swap(shown, other.shown);
    std::swap(rowCapacity, other.rowCapacity);
    std::swap(names, other.names);
    std::swap(namesUsed, other.namesUsed);
    std::swap(nameCapacity, other.nameCapacity);
    std::swap(order, other.order);
    std::swap(shownNames, other.shownNames);
    std::swap(shownUsed, other.shownUsed);
    std::swap(shownCapacity, other.shownCapacity);
    std::swap(keepTimes, other.keepTimes);
    std::swap(times, other.times);
    std::swap(timesCapacity, other.timesCapacity);
}

bool ListingRows::AddText(std::string_view text, std::uint32_t* offset)
{
    if (!Reserve(CHeapMemory, names, nameCapacity, namesUsed, namesUsed + text.size() + 1, 65536))
        return false;
    *offset = static_cast<std::uint32_t>(namesUsed);
    std::memcpy(names + namesUsed, text.data(), text.size());
    names[namesUsed + text.size()] = 0;
    namesUsed += text.size() + 1;
    return true;
}

void ListingRows::SetCreatedAndAccessed(const ListingRow* row, std::uint64_t created, std::uint64_t accessed)
{
    if (!times)
        return;
    times[2 * IndexOf(*row)] = created;
    times[2 * IndexOf(*row) + 1] = accessed;
}

ListingRow* ListingRows::Append(std::int32_t kind, RowGroup group, std::int32_t icon, std::string_view name)
{
    if (!Reserve(CHeapMemory, rows, rowCapacity, count, count + 1, 256))
        return nullptr;
    // The times grow with the rows; without memory for them the rows go on without times.
    if (keepTimes && timesCapacity < rowCapacity) {
        if (Regrow(CHeapMemory, times, 2 * count, 2 * rowCapacity)) {
            timesCapacity = rowCapacity;
        } else {
            std::free(times);
            times = nullptr;
            timesCapacity = 0;
            keepTimes = false;
        }
    }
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
    std::free(order);
    order = static_cast<std::uint32_t*>(std::malloc(sizeof(std::uint32_t) * (count ? count : 1)));
    shown = 0;
    if (!order)
        return false;
    shown = count;
    std::size_t next = 0;
    for (int group = ParentGroup; group <= OtherGroup; ++group)
        for (std::size_t i = 0; i < count; ++i)
            if (rows[i].group == group)
                order[next++] = static_cast<std::uint32_t>(i);
    return true;
}

bool OrderListingRows(ListingRows& rows, const ControlRecord& record, const char* typeNamePool, WidenText widen)
{
    const SortPlan plan = PlanSort(record);
    if (plan.method == SortMethod::None) {   // a date column without a Name column: the order stays
        bool inColumns = record.sortDirection != 0 && record.sortColumn >= 0 && record.sortColumn < record.columnCount;
        return inColumns && IsDateColumn(record.columnKinds[record.sortColumn]);
    }
    if (!rows.order)
        return false;
    const std::uint8_t kind = record.columnKinds[plan.keyColumn];
    SortComparator compare = plan.method == SortMethod::DriveOrder ? CompareDriveKeys : ComparatorForColumn(kind);
    const std::size_t n = rows.count;
    const std::size_t shown = rows.shown;
    if (shown < 2)
        return true;
    auto* keys = static_cast<SortKey*>(std::malloc(sizeof(SortKey) * n));
    auto* keyOrder = static_cast<SortKey**>(std::malloc(sizeof(SortKey*) * shown * 2));   // and the sort's scratch
    char* letters = kind == ColumnAttributes ? static_cast<char*>(std::malloc(AttributeTextSize * n)) : nullptr;
    // Names shown in another form than the rows' names: every name is compared as shown. The keys
    // point at the shown names and at the rows' names of ASCII characters, which compare as
    // widened; only the other names are widened, into one block of their length.
    const bool wide = kind == ColumnName && plan.method == SortMethod::Text && rows.HasShownNames() && widen;
    std::size_t widenedSize = 0;
    for (std::size_t i = 0; wide && i < n; ++i)
        if (!rows.ShownName(rows.rows[i]) && !IsAscii(rows.Name(rows.rows[i])))
            widenedSize += std::strlen(rows.Name(rows.rows[i])) + 1;   // a character per byte at most
    char16_t* widened = widenedSize ? static_cast<char16_t*>(std::malloc(sizeof(char16_t) * widenedSize)) : nullptr;
    char16_t* nextWidened = widened;
    bool ready = keys && keyOrder && (kind != ColumnAttributes || letters) && (!widenedSize || widened);
    for (std::size_t i = 0; ready && i < n; ++i) {
        const ListingRow& row = rows.rows[i];
        SortKey& key = keys[i];
        key.kind = row.kind;
        key.key = 0;
        switch (kind) {
        case ColumnSize: {
            char size[SizeTextSize] = "";
            if (row.kind == File)
                FormatSizeText(row.size, size, sizeof size);
            key.key = SizeSortKey(size);
            break;
        }
        case ColumnCreated:
            key.key = rows.Created(row);
            break;
        case ColumnModified:
            key.key = row.written;
            break;
        case ColumnAccessed:
            key.key = rows.Accessed(row);
            break;
        case ColumnAttributes: {
            char* text = letters + i * AttributeTextSize;
            text[0] = 0;
            if (IsListedEntry(row))
                FormatAttributeText(row.attributes, text, AttributeTextSize);
            SetKeyText(&key, text);
            break;
        }
        case ColumnName:
            if (!wide) {
                SetKeyText(&key, rows.Name(row));
            } else if (const char16_t* shown = rows.ShownName(row)) {
                SetKeyWideText(&key, shown);
            } else if (IsAscii(rows.Name(row))) {
                SetKeyAsciiText(&key, rows.Name(row));
            } else {
                const std::size_t room = widened + widenedSize - nextWidened;
                SetKeyWideText(&key, nextWidened);
                nextWidened += widen(rows.Name(row), nextWidened, room) + 1;
            }
            break;
        case ColumnType:
            SetKeyText(&key, row.kind == File ? rows.TypeName(row, typeNamePool) : "");
            break;
        default:   // custom columns are empty
            SetKeyText(&key, "");
            break;
        }
    }
    if (ready) {
        for (std::size_t i = 0; i < shown; ++i)
            keyOrder[i] = &keys[rows.order[i]];
        SortKeyOrder(keyOrder, shown, wide ? CompareWideText : compare, record.sortDirection, keyOrder + shown);
        for (std::size_t i = 0; i < shown; ++i)
            rows.order[i] = static_cast<std::uint32_t>(keyOrder[i] - keys);
    }
    std::free(keys);
    std::free(keyOrder);
    std::free(letters);
    std::free(widened);
    return ready;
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

std::string_view RowIdentity(const char* name, const char16_t* shown, char* scratch, std::size_t scratchSize)
{
    if ((name && name[0]) || !shown || scratchSize == 0)
        return name ? name : "";
    std::size_t length = 0;
    scratch[length++] = '\x01';
    for (; *shown && length + 2 <= scratchSize; ++shown) {
        scratch[length++] = static_cast<char>(*shown & 0xFF);
        scratch[length++] = static_cast<char>(*shown >> 8);
    }
    return std::string_view(scratch, length);
}
