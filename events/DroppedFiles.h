// The module-wide list of dropped file names, handed out one at a time.
#pragma once
#include <cstddef>

// Empties the list (creating it on first use) and puts the hand-out back to the first name.
void ResetDroppedFiles();
// Appends an entry of length characters (zero-filled, NUL-terminated) for the caller to
// fill; nullptr when memory cannot be had.
char* AppendDroppedFile(std::size_t length);
std::size_t DroppedFileCount();
// The next name ("" for a file that has no name the ANSI calls open), or nullptr when all have
// been handed out (the list is then emptied and the hand-out starts again at 0). The text stays
// valid until the list next changes.
const char* NextDroppedFile();
void ReleaseDroppedFiles();   // process detach
