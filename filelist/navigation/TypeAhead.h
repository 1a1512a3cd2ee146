// Where type-ahead in a list goes, as the list view's own search does it. Pure.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// Does the row at this display position begin with prefix (compared as the caller sees fit)?
using RowPrefixTest = bool (*)(void* context, std::size_t position, std::u16string_view prefix);

// The first position from start on, wrapping to the top when wrap is set, whose row begins
// with prefix. When none does and prefix is one character typed repeatedly ("aaa"), the first
// row after start (wrapping) that begins with that character, so that repeating a letter
// steps through the rows that begin with it. -1 when there is none or count is 0.
std::int32_t FindRowByPrefix(std::size_t count, std::size_t start, std::u16string_view prefix, bool wrap,
                             RowPrefixTest test, void* context);
