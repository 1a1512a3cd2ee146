// Sort keys and the comparators of the file list's sort. Pure; OrderListingRows (ListingRows.h)
// builds the keys from the rows and orders them with SortKeyOrder.
#pragma once
#include <cstddef>
#include <cstdint>
#include "filelist/ControlRecord.h"

// Leading blanks and tabs, one optional sign, decimal digits up to the first non-digit;
// wraps on overflow. Null or no digits: 0.
std::int64_t ParseDecimal64(const char* text);

struct SortKey {
    std::uint64_t key;   // text columns: the row's text (a pointer); Size: KB; dates: a file time
    std::int32_t kind;   // the row's ItemKind
};

inline void SetKeyText(SortKey* key, const char* text)
{
    key->key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(text));
}
inline const char* KeyText(const SortKey* key)
{
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(key->key));
}
// Keys of CompareWideText hold a wide text, or a narrow text of ASCII characters only, which
// compares as its characters widened.
constexpr std::uint64_t NarrowKeyText = 1ull << 63;
inline void SetKeyWideText(SortKey* key, const char16_t* text)
{
    key->key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(text));
}
inline void SetKeyAsciiText(SortKey* key, const char* text)
{
    key->key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(text)) | NarrowKeyText;
}
inline bool IsAsciiKey(const SortKey* key)
{
    return (key->key & NarrowKeyText) != 0;
}
inline const char16_t* KeyWideText(const SortKey* key)
{
    return reinterpret_cast<const char16_t*>(static_cast<std::uintptr_t>(key->key));
}
inline const char* KeyAsciiText(const SortKey* key)
{
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(key->key & ~NarrowKeyText));
}

// The Size key of a cell text ("123 KB"): the number before the suffix; an empty cell (shorter
// than two characters) gives the largest key, so folders and other rows without a size group.
std::uint64_t SizeSortKey(const char* cellText);

// Comparators: negative puts a first, positive b; direction is 1 (ascending) or -1.
// ".." rows first in both directions; folders before files ascending, after them descending.
int CompareText(const SortKey* a, const SortKey* b, std::int32_t direction);
// CompareText over wide texts (SetKeyWideText, SetKeyAsciiText): the same rules, A-Z folded.
int CompareWideText(const SortKey* a, const SortKey* b, std::int32_t direction);
int CompareNumber(const SortKey* a, const SortKey* b, std::int32_t direction);
int CompareTime(const SortKey* a, const SortKey* b, std::int32_t direction);
// The drive list by name: the row kinds themselves (drives 0-31 in drive order, then documents).
int CompareDriveOrder(std::intptr_t a, std::intptr_t b, std::int32_t direction);

using SortComparator = int (*)(const SortKey* a, const SortKey* b, std::int32_t direction);

bool IsTextColumn(std::uint8_t columnKind);   // custom, Name, Type, Attributes
bool IsDateColumn(std::uint8_t columnKind);   // Created, Modified, Accessed
// The comparator of a column kind; nullptr for a kind that is not sorted.
SortComparator ComparatorForColumn(std::uint8_t columnKind);

// What OrderListingRows does for a record: which key to read from which column, or nothing.
enum class SortMethod { None, DriveOrder, Text, Size, Date };
struct SortPlan {
    SortMethod method;
    int keyColumn;    // the sort column
    int nameColumn;   // dates: the first Name column, whose texts name the files
};
// None for: no direction, a sort column outside the columns, a kind without a comparator,
// a date column without a Name column. The drive list by Name sorts by row kind.
SortPlan PlanSort(const ControlRecord& record);

// Orders an array of key pointers as the comparator says (stable: equal keys keep their order).
// A merge sort through scratch (count pointers) when given, else through memory of its own;
// without memory an insertion sort. Never fails and allocates nothing that can throw.
void SortKeyOrder(SortKey** keys, std::size_t count, SortComparator compare, std::int32_t direction,
                  SortKey** scratch = nullptr);
