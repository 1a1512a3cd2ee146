// The path an event reports for the selected row, from the row's folder, state and name.
#pragma once
#include <cstddef>
#include <cstdint>
#include "winlib/AnsiText.h"

// Large enough for a folder, a row name and a backslash (each text at most 259 characters).
constexpr std::size_t SelectedPathSize = 2 * 260 + 2;

// folder: the list's current folder ("" in the drive list); state: the row's item state
// (1/5 file, 2/6 folder-like); name: the row's column-0 text. The texts are read by characters
// of the code page (isLead). out is NUL-terminated, cut between characters to fit outSize.
void ComposeSelectedItemPath(const char* folder, std::int32_t state, const char* name, char* out, std::size_t outSize,
                             LeadByteRule isLead);
