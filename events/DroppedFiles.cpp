// Dropped-file list: a growable array of C-heap texts and a hand-out cursor. Used only by the
// thread that owns the container windows.
#include "events/DroppedFiles.h"
#include "winlib/GrowBlock.h"
#include <cstdint>
#include <cstdlib>

namespace {
char** entries = nullptr;
std::size_t count = 0;
std::size_t capacity = 0;
std::int32_t handedOut = 0;

void FreeEntries()
{
    for (std::size_t i = 0; i < count; ++i)
        std::free(entries[i]);
    count = 0;
}
}

void ResetDroppedFiles()
{
    FreeEntries();
    handedOut = 0;
}

char* AppendDroppedFile(std::size_t length)
{
    if (!Reserve(CHeapMemory, entries, capacity, count, count + 1, 8))
        return nullptr;
    auto* entry = static_cast<char*>(std::calloc(length + 1, 1));
    if (entry)
        entries[count++] = entry;
    return entry;
}

std::size_t DroppedFileCount()
{
    return count;
}

const char* NextDroppedFile()
{
    if (handedOut >= 0 && static_cast<std::size_t>(handedOut) < count)
        return entries[handedOut++];
    ResetDroppedFiles();
    return nullptr;
}

void ReleaseDroppedFiles()
{
    FreeEntries();
    std::free(entries);
    entries = nullptr;
    capacity = 0;
    handedOut = 0;
}
