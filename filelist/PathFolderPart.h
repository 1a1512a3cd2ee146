// The folder part of a path: everything up to and including its last "\" or "/".
#pragma once
#include <cstddef>
#include "winlib/AnsiText.h"

// A leading double quote is skipped and the scan stops at the first "|"; a path without a
// separator gives the empty text. A folder part longer than outSize - 1 is cut back to its
// last separator that fits, so the result is always a folder text. The path is read by
// characters of the code page (isLead), so a trail byte is never taken for "\", "/" or "|".
// out is NUL-terminated.
void PathFolderPart(const char* path, char* out, std::size_t outSize, LeadByteRule isLead);
