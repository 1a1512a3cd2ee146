// The path an event reports for the selected row, from the row's folder, state and name.
#pragma once
#include <cstddef>
#include <cstdint>

// Large enough for a folder, a row name and a backslash (each text at most 259 characters).
constexpr std::size_t SelectedPathSize = 2 * 260 + 2;

// folder: the list's current folder ("" in the drive list); state: the row's item state
// (1/5 file, 2/6 folder-like); name: the row's column-0 text, empty for an entry that has no
// name that opens it (then out is empty too). out is NUL-terminated, cut at outSize - 1.
void ComposeSelectedItemPath(const char* folder, std::int32_t state, const char* name, char* out, std::size_t outSize);
