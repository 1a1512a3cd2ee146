// The path that events report for a row, composed from the row itself. Pure.
#pragma once
#include <cstddef>
#include <cstdint>
#include "filelist/FileListTypes.h"

// Room for a folder, a row name and a backslash (each text at most 259 characters).
constexpr std::size_t RowPathSize = 2 * PathBufferSize + 2;

// folder: the list's folder ("" in the drive list); kind: the row's ItemKind; name: the row's
// own name as listed (blanks kept); documentsPath: where the documents row leads. A file gives
// folder + name, a folder folder + name + "\", ".." folder + "..", a drive its root, the
// documents row its path, anything else the folder; a file or folder with the empty name (no
// name that opens it) gives "". out is NUL-terminated, cut at outSize - 1.
void ComposeRowPath(const char* folder, std::int32_t kind, const char* name, const char* documentsPath, char* out,
                    std::size_t outSize);
