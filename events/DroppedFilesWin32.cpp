// Collecting the names of a drop. Runs on the thread that owns the container windows.
#include "events/DroppedFilesWin32.h"
#include "events/DroppedFiles.h"
#include "filelist/rows/ShortNamesWin32.h"
#include "winlib/ModuleWin32.h"

namespace {
// Appends the ANSI form of a wide path when the code page spells it exactly; false otherwise
// (or without memory, which then ends the collection).
bool AppendExactly(const wchar_t* path, bool* outOfMemory)
{
    BOOL replaced = FALSE;
    int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path, -1, nullptr, 0, nullptr, &replaced);
    if (bytes <= 0 || replaced)
        return false;
    char* name = AppendDroppedFile(static_cast<std::size_t>(bytes - 1));
    if (!name) {
        *outOfMemory = true;
        return false;
    }
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path, -1, name, bytes, nullptr, nullptr);
    return true;
}

// The name of entry i: as it is when the code page spells it, else the path's short form when
// that opens the very same entry; else the empty text (no path that the ANSI calls open leads
// to it). False at an empty name and without memory: the collection ends there.
bool CollectOne(HDROP drop, UINT i)
{
    UINT units = DragQueryFileW(drop, i, nullptr, 0);
    if (units == 0)
        return false;   // an empty name ends the list, as its closing NUL does
    auto* wide = static_cast<wchar_t*>(ModuleAlloc((units + 1) * sizeof(wchar_t)));
    if (!wide)
        return false;
    bool outOfMemory = false;
    bool done = DragQueryFileW(drop, i, wide, units + 1) == units && AppendExactly(wide, &outOfMemory);
    if (!done && !outOfMemory) {
        wchar_t shortPath[MAX_PATH];   // longer ones do not open through the ANSI calls
        done = ShortPathThatLeadsBack(FileSystemShortNames(), reinterpret_cast<const char16_t*>(wide),
                                      reinterpret_cast<char16_t*>(shortPath), MAX_PATH) &&
            AppendExactly(shortPath, &outOfMemory);
    }
    ModuleFree(wide);
    if (!done && !outOfMemory)
        done = AppendDroppedFile(0) != nullptr;
    return done;
}
}

std::size_t CollectDroppedFiles(HDROP drop)
{
    ResetDroppedFiles();   // a drop during an earlier hand-out starts again with its own first name
    UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i)
        if (!CollectOne(drop, i))
            break;   // the end of the list, or out of memory: the names so far are handed out
    DragFinish(drop);
    return DroppedFileCount();
}
