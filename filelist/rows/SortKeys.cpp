// Number parsing, sort keys and the four comparators.
#include "filelist/rows/SortKeys.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {

bool IsParentRow(std::int32_t kind)
{
    return kind == ParentToDrives || kind == ParentFolder;
}
// Drive rows are the kinds 0 to 31 (IsDriveKind); the text and time rules also count every kind
// up to 32 as one, so that nothing between the drives and ".." sorts as a file.
bool IsDriveRow(std::int32_t kind)
{
    return kind <= 32;
}

std::uint32_t Fold(std::uint32_t c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// Case-insensitive for A-Z only (folded onto a-z), units compared unsigned (ASCII units as
// their wide value).
template <typename Unit, typename Other = Unit> int CompareFolded(const Unit* a, const Other* b)
{
    for (;; ++a, ++b) {
        std::uint32_t x = Fold(static_cast<std::make_unsigned_t<Unit>>(*a));
        std::uint32_t y = Fold(static_cast<std::make_unsigned_t<Other>>(*b));
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

template <typename Unit> int CompareKeyTexts(const SortKey* a, const SortKey* b);
template <> int CompareKeyTexts<char>(const SortKey* a, const SortKey* b)
{
    return CompareFolded(KeyText(a), KeyText(b));
}
template <> int CompareKeyTexts<char16_t>(const SortKey* a, const SortKey* b)
{
    if (IsAsciiKey(a))
        return IsAsciiKey(b) ? CompareFolded(KeyAsciiText(a), KeyAsciiText(b))
                             : CompareFolded(KeyAsciiText(a), KeyWideText(b));
    return IsAsciiKey(b) ? CompareFolded(KeyWideText(a), KeyAsciiText(b))
                         : CompareFolded(KeyWideText(a), KeyWideText(b));
}

template <typename Unit> int CompareTextOf(const SortKey* a, const SortKey* b, std::int32_t direction)
{
    if (a->kind == b->kind)
        return direction * CompareKeyTexts<Unit>(a, b);
    if (IsParentRow(a->kind))
        return -1;
    if (IsParentRow(b->kind))
        return 1;
    if (a->kind == Folder)
        return -direction;
    if (!IsDriveRow(a->kind) && !IsDriveRow(b->kind))
        return direction;
    return direction * CompareKeyTexts<Unit>(a, b);
}

int CompareUnsigned(std::uint64_t a, std::uint64_t b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

}   // namespace

std::int64_t ParseDecimal64(const char* text)
{
    if (!text)
        return 0;
    while (*text == ' ' || *text == '\t')
        ++text;
    bool negative = false;
    if (*text == '-' || *text == '+')
        negative = *text++ == '-';
    std::uint64_t value = 0;   // unsigned, so that overflow wraps
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10 + static_cast<std::uint64_t>(*text - '0');
    if (negative)
        value = 0 - value;
    return static_cast<std::int64_t>(value);
}

std::uint64_t SizeSortKey(const char* cellText)
{
    std::size_t length = cellText ? std::strlen(cellText) : 0;
    if (length < 2)
        return UINT64_MAX;
    char number[PathBufferSize];
    std::size_t digits = length > 3 ? std::min<std::size_t>(length - 3, sizeof number - 1) : 0;
    std::memcpy(number, cellText, digits);
    number[digits] = 0;
    return static_cast<std::uint64_t>(ParseDecimal64(number));
}

int CompareText(const SortKey* a, const SortKey* b, std::int32_t direction)
{
    return CompareTextOf<char>(a, b, direction);
}

int CompareWideText(const SortKey* a, const SortKey* b, std::int32_t direction)
{
    return CompareTextOf<char16_t>(a, b, direction);
}

int CompareNumber(const SortKey* a, const SortKey* b, std::int32_t direction)
{
    if (IsParentRow(a->kind))
        return a->kind == b->kind ? 0 : -1;
    if (IsParentRow(b->kind))
        return 1;
    return direction * CompareUnsigned(a->key, b->key);
}

int CompareTime(const SortKey* a, const SortKey* b, std::int32_t direction)
{
    if (IsParentRow(a->kind))
        return a->kind == b->kind ? 0 : -1;
    if (IsParentRow(b->kind))
        return 1;
    if (IsDriveRow(a->kind) || IsDriveRow(b->kind))
        return 0;
    if (a->kind == b->kind)
        return direction * CompareUnsigned(a->key, b->key);
    return a->kind == Folder ? -direction : direction;
}

int CompareDriveOrder(std::intptr_t a, std::intptr_t b, std::int32_t direction)
{
    if (a == b)
        return 0;
    return a > b ? direction : -direction;
}

bool IsTextColumn(std::uint8_t columnKind)
{
    return columnKind == ColumnCustom || columnKind == ColumnName || columnKind == ColumnType ||
        columnKind == ColumnAttributes;
}

bool IsDateColumn(std::uint8_t columnKind)
{
    return columnKind == ColumnCreated || columnKind == ColumnModified || columnKind == ColumnAccessed;
}

SortComparator ComparatorForColumn(std::uint8_t columnKind)
{
    if (IsTextColumn(columnKind))
        return CompareText;
    if (columnKind == ColumnSize)
        return CompareNumber;
    if (IsDateColumn(columnKind))
        return CompareTime;
    return nullptr;
}

SortPlan PlanSort(const ControlRecord& record)
{
    SortPlan plan = {SortMethod::None, record.sortColumn, -1};
    const int columns = record.columnCount < MaxColumns ? record.columnCount : MaxColumns;
    if (record.sortDirection == 0 || record.sortColumn < 0 || record.sortColumn >= columns)
        return plan;
    const std::uint8_t kind = record.columnKinds[record.sortColumn];
    if (kind == ColumnName && record.folder[0] == 0) {
        plan.method = SortMethod::DriveOrder;
    } else if (IsTextColumn(kind)) {
        plan.method = SortMethod::Text;
    } else if (kind == ColumnSize) {
        plan.method = SortMethod::Size;
    } else if (IsDateColumn(kind)) {
        for (int i = 0; i < columns && plan.nameColumn < 0; ++i) {
            if (record.columnKinds[i] == ColumnName)
                plan.nameColumn = i;
        }
        if (plan.nameColumn >= 0)
            plan.method = SortMethod::Date;
    }
    return plan;
}

namespace {

// Merges the sorted runs [0, middle) and [middle, count) of keys through scratch; a key of the
// right run goes first only when it is strictly less, which keeps the sort stable.
void MergeRuns(SortKey** keys, std::size_t middle, std::size_t count, SortKey** scratch, SortComparator compare,
               std::int32_t direction)
{
    if (compare(keys[middle], keys[middle - 1], direction) >= 0)
        return;   // already in order
    std::memcpy(scratch, keys, sizeof *keys * middle);
    std::size_t left = 0, right = middle, out = 0;
    while (left < middle && right < count)
        keys[out++] = compare(keys[right], scratch[left], direction) < 0 ? keys[right++] : scratch[left++];
    while (left < middle)
        keys[out++] = scratch[left++];
}

// Binary insertion sort for short runs and for the case without scratch memory.
void InsertionSort(SortKey** keys, std::size_t count, SortComparator compare, std::int32_t direction)
{
    for (std::size_t i = 1; i < count; ++i) {
        SortKey* key = keys[i];
        std::size_t low = 0, high = i;   // the first place whose key is greater than key
        while (low < high) {
            std::size_t mid = low + (high - low) / 2;
            if (compare(key, keys[mid], direction) < 0)
                high = mid;
            else
                low = mid + 1;
        }
        std::memmove(keys + low + 1, keys + low, sizeof *keys * (i - low));
        keys[low] = key;
    }
}

constexpr std::size_t InsertionRun = 16;

}   // namespace

void SortKeyOrder(SortKey** keys, std::size_t count, SortComparator compare, std::int32_t direction, SortKey** scratch)
{
    if (count < 2)
        return;
    SortKey** own = nullptr;
    if (!scratch && count > InsertionRun)
        scratch = own = static_cast<SortKey**>(std::malloc(sizeof *keys * count));
    if (!scratch) {   // short, or no memory: slower, never fails
        InsertionSort(keys, count, compare, direction);
        return;
    }
    for (std::size_t start = 0; start < count; start += InsertionRun)
        InsertionSort(keys + start, count - start < InsertionRun ? count - start : InsertionRun, compare, direction);
    for (std::size_t width = InsertionRun; width < count; width *= 2) {
        for (std::size_t start = 0; start + width < count; start += 2 * width) {
            std::size_t end = count - start < 2 * width ? count - start : 2 * width;
            MergeRuns(keys + start, width, end, scratch, compare, direction);
        }
    }
    std::free(own);
}
