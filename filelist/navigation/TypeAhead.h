// Answers to the list view's searches (LVM_FINDITEM, type-ahead), over display positions, as
// the search flags are documented. Pure.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// LVFINDINFO flags (static_assert-ed against the platform's names where they are used).
constexpr std::uint32_t FindByData = 0x1;       // LVFI_PARAM: all other flags are ignored
constexpr std::uint32_t FindWhole = 0x2;        // LVFI_STRING: the whole name, ignoring case
constexpr std::uint32_t FindSubstring = 0x4;    // LVFI_SUBSTRING: the same as LVFI_PARTIAL
constexpr std::uint32_t FindPrefix = 0x8;       // LVFI_PARTIAL: the name begins with the text
constexpr std::uint32_t FindWrap = 0x20;        // LVFI_WRAP: on from the top; alone, a whole-name search
constexpr std::uint32_t FindNearestXY = 0x40;   // LVFI_NEARESTXY: all other flags are ignored

enum class FindMatch { Nothing, Whole, Prefix, Data };

struct FindRequest {
    FindMatch match;   // Nothing: no row can match (no criterion, or a position the rows do not know)
    bool wrap;
};

FindRequest ReadFindFlags(std::uint32_t flags);

// The first position a search looks at. From LVM_FINDITEM the search begins after start (start
// itself is excluded; -1 begins at the top); the list view's own type-ahead passes the position
// to begin with.
std::size_t FirstPositionOfSearch(std::int32_t start, bool typeAhead);

// Does the row at this display position match text (as the caller's request says)?
using RowMatchTest = bool (*)(void* context, std::size_t position, std::u16string_view text);

// The first position from first on whose row matches; with wrap, then from the top up to
// first. With stepOnRepeat (type-ahead), when none does and text is one character typed
// repeatedly ("aa"), the first row after first (wrapping) that matches that character alone,
// so that repeating a letter steps through the rows that begin with it. -1 when there is none.
std::int32_t FindRow(std::size_t count, std::size_t first, std::u16string_view text, bool wrap, bool stepOnRepeat,
                     RowMatchTest test, void* context);
