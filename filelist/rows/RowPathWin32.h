// The event path of a list's first selected row, in one call.
#pragma once
#include <cstddef>
#include <cstdint>

// ComposeRowPath for the first selected row of the file list `number`; "" when no row is
// selected or the number names no file list.
void SelectedRowPath(std::int32_t number, char* out, std::size_t outSize);
