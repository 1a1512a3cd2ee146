// The refresh after a change on disk: one fill for all the change messages of a list that are
// queued, and the user's selection, focus and top row kept by name across it. Every other fill
// starts with nothing selected. UI thread only.
#include <cstring>

#include "filelist/FileListStateWin32.h"
#include "filelist/FileListWin32.h"
#include "filelist/MonitorWin32.h"
#include "filelist/NameSet.h"
#include "filelist/NavigationWin32.h"

namespace {

constexpr int MaxForeignMessages = 16;

void ReadName(HWND list, int row, char* name)
{
    LVITEMA item = {};
    item.iSubItem = 0;
    item.pszText = name;
    item.cchTextMax = PathBufferSize;
    name[0] = 0;
    SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    name[PathBufferSize - 1] = 0;
}

int NextRow(HWND list, int after, UINT which)
{
    return static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(after), which));
}

void SetRowState(HWND list, int row, UINT state)
{
    LVITEMA item = {};
    item.stateMask = state;
    item.state = state;
    SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

// Brings row to the top of the view (report view scrolls by rows; other views only make sure
// the row is visible).
void ScrollRowToTop(HWND list, int row)
{
    if ((GetWindowLongPtrA(list, GWL_STYLE) & LVS_TYPEMASK) != LVS_REPORT) {
        SendMessageA(list, LVM_ENSUREVISIBLE, row, FALSE);
        return;
    }
    RECT bounds = {LVIR_BOUNDS, 0, 0, 0};
    if (!SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&bounds)))
        return;
    int top = static_cast<int>(SendMessageA(list, LVM_GETTOPINDEX, 0, 0));
    SendMessageA(list, LVM_SCROLL, 0, (row - top) * (bounds.bottom - bounds.top));
}

// The user's view of the rows before a refresh.
struct KeptView {
    NameSet selected;
    char focused[PathBufferSize] = "";
    char top[PathBufferSize] = "";
    int topIndex = 0;
    bool Empty() const { return selected.Count() == 0 && !focused[0] && !top[0]; }
};

void Remember(HWND list, KeptView& kept)
{
    char name[PathBufferSize];
    for (int row = NextRow(list, -1, LVNI_SELECTED); row >= 0; row = NextRow(list, row, LVNI_SELECTED)) {
        ReadName(list, row, name);
        kept.selected.InsertIfAbsent(name);
    }
    int focused = NextRow(list, -1, LVNI_FOCUSED);
    if (focused >= 0)
        ReadName(list, focused, kept.focused);
    kept.topIndex = static_cast<int>(SendMessageA(list, LVM_GETTOPINDEX, 0, 0));
    if (kept.topIndex > 0)
        ReadName(list, kept.topIndex, kept.top);
}

void Restore(HWND list, const KeptView& kept)
{
    int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    int focused = -1;
    int top = -1;
    {
        PaintingSuspended painting(list);
        char name[PathBufferSize];
        for (int row = 0; row < count; ++row) {
            ReadName(list, row, name);
            if (kept.selected.Count() && kept.selected.Contains(name))
                SetRowState(list, row, LVIS_SELECTED);
            if (focused < 0 && kept.focused[0] && std::strcmp(name, kept.focused) == 0)
                focused = row;
            if (top < 0 && kept.top[0] && std::strcmp(name, kept.top) == 0)
                top = row;
        }
        if (focused >= 0) {
            SetRowState(list, focused, LVIS_FOCUSED);
            SendMessageA(list, LVM_SETSELECTIONMARK, 0, focused);
        }
    }
    if (top < 0 && kept.topIndex > 0)   // the top row went away: keep the position
        top = kept.topIndex < count ? kept.topIndex : count - 1;
    if (top > 0)
        ScrollRowToTop(list, top);
}

// Takes this list's change messages off the parent's queue; other lists' messages go back.
void DropQueuedChanges(HWND parent, HWND list)
{
    MSG foreign[MaxForeignMessages];
    int foreignCount = 0;
    MSG message;
    while (foreignCount < MaxForeignMessages &&
           PeekMessageA(&message, parent, FolderChangedMessage, FolderChangedMessage, PM_REMOVE | PM_NOYIELD))
        if (reinterpret_cast<HWND>(message.lParam) != list)
            foreign[foreignCount++] = message;
    for (int i = 0; i < foreignCount; ++i)
        PostMessageA(parent, FolderChangedMessage, foreign[i].wParam, foreign[i].lParam);
}

}  // namespace

void RefreshAfterChange(ControlSlot* slot, HWND parent)
{
    ControlRecord* record = RecordOf(slot);
    HWND list = ListWindowOf(slot);
    if (parent)
        DropQueuedChanges(parent, list);
    KeptView kept;
    Remember(list, kept);
    char folder[PathBufferSize];
    std::memcpy(folder, record->folder, sizeof folder);
    folder[PathBufferSize - 1] = 0;
    FillList(slot, folder);
    if (!kept.Empty() && RecordOf(slot) == record)
        Restore(list, kept);
}
