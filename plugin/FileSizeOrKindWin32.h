// What a path names: a file's size, a folder or drive, or nothing.
#pragma once
#include <cstdint>

constexpr std::int64_t PathNotFound = -1;
constexpr std::int64_t PathIsFolderOrDrive = -2;

// Size in bytes of the file at path; PathIsFolderOrDrive for a folder or a ready drive root;
// PathNotFound if nothing is there. Reads at most 260 characters of the path.
std::int64_t FileSizeOrKind(const char* path);
