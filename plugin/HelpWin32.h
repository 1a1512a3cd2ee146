// Help display and the file probe it uses.
#pragma once
#include <cstdint>

// Size in bytes of the file at path; -2 for a folder or a ready drive root; -1 if nothing is there.
std::int64_t FileSizeOrKind(const char* path);
