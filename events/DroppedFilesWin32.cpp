// Collecting the names of a drop. Runs on the thread that owns the container windows.
#include "events/DroppedFilesWin32.h"
#include "events/DroppedFiles.h"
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

// The name of entry i: as it is when the code page spells it, else the path's short form (which
// opens); when there is none, the platform's ANSI form as before.
bool CollectOne(HDROP drop, UINT i)
{
    UINT units = DragQueryFileW(drop, i, nullptr, 0);
    auto* wide = static_cast<wchar_t*>(ModuleAlloc((units + 1) * sizeof(wchar_t)));
    bool outOfMemory = !wide;
    bool done = false;
    if (wide && DragQueryFileW(drop, i, wide, units + 1) == units) {
        done = AppendExactly(wide, &outOfMemory);
        if (!done && !outOfMemory) {
            DWORD shortUnits = GetShortPathNameW(wide, nullptr, 0);
            auto* shortPath = shortUnits ? static_cast<wchar_t*>(ModuleAlloc(shortUnits * sizeof(wchar_t))) : nullptr;
            if (shortPath && GetShortPathNameW(wide, shortPath, shortUnits) < shortUnits)
                done = AppendExactly(shortPath, &outOfMemory);
            ModuleFree(shortPath);
        }
    }
    ModuleFree(wide);
    if (!done && !outOfMemory) {
        UINT length = DragQueryFileA(drop, i, nullptr, 0);
        char* name = AppendDroppedFile(length);
        if (name)
            DragQueryFileA(drop, i, name, length + 1);
        done = name != nullptr;
    }
    return done;
}
}

std::size_t CollectDroppedFiles(HDROP drop)
{
    ResetDroppedFiles();   // a drop during an earlier hand-out starts again with its own first name
    UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i)
        if (!CollectOne(drop, i))
            break;   // out of memory: the names so far are handed out
    DragFinish(drop);
    return DroppedFileCount();
}
