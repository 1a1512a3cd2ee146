// The folder part of a path: everything up to and including its last "\" or "/".
#pragma once
#include <cstddef>

// A leading double quote is skipped and the scan stops at the first "|"; a path without a
// separator gives the empty text. A folder part longer than outSize - 1 is cut back to its
// last separator that fits, so the result is always a folder text. out is NUL-terminated.
void PathFolderPart(const char* path, char* out, std::size_t outSize);
