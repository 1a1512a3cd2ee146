// Collecting the names of a drop. Runs on the thread that owns the container windows.
#include "events/DroppedFilesWin32.h"
#include "events/DroppedFiles.h"

std::size_t CollectDroppedFiles(HDROP drop)
{
    ResetDroppedFiles();   // a drop during an earlier hand-out starts again with its own first name
    UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        UINT length = DragQueryFileA(drop, i, nullptr, 0);
        char* name = AppendDroppedFile(length);
        if (!name)
            break;   // out of memory: the names so far are handed out
        DragQueryFileA(drop, i, name, length + 1);
    }
    DragFinish(drop);
    return DroppedFileCount();
}
