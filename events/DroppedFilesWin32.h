// Reading a shell drop into the dropped-file list.
#pragma once
#include <windows.h>
#include <shellapi.h>
#include <cstddef>

// Empties the list, appends every name of the drop in the shell's order (whole, however long;
// a name the ANSI code page cannot spell as its short form when that opens the same file, else
// as the empty text) and ends the drop (DragFinish). Returns the number of names collected.
std::size_t CollectDroppedFiles(HDROP drop);
