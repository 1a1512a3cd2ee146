// The refresh after a change on disk: one fill for all the change messages of a list that are
// queued, and the user's selection, focus and top row kept by name across it; then the list
// asks the monitor for a pause of a few refresh times, so that a continuing stream of changes
// leaves the thread mostly free and its message queue empty between refreshes. Every other
// fill starts with nothing selected. UI thread only.
#include "filelist/monitor/RefreshListWin32.h"
#include <cstdlib>
#include <cstring>
#include <commctrl.h>

#include "filelist/FileListModuleWin32.h"
#include "filelist/ListChangesWin32.h"
#include "filelist/FileListWin32.h"
#include "filelist/monitor/MonitorProtocol.h"
#include "filelist/monitor/MonitorWin32.h"
#include "filelist/rows/FillListWin32.h"
#include "filelist/rows/ListViewStateWin32.h"
#include "filelist/rows/NameSet.h"
#include "winlib/BoundedText.h"

namespace {

constexpr int MaxForeignMessages = 16;

// The user's view of the rows before a refresh, by the rows' identities (their names, or for
// rows without one the names they show).
struct KeptView {
    NameSet selected;
    char focused[RowIdentitySize];
    std::size_t focusedLength = 0;
    char top[RowIdentitySize];
    std::size_t topLength = 0;
    int topIndex = 0;
    bool Empty() const { return selected.Count() == 0 && !focusedLength && !topLength; }
};

std::string_view IdentityAt(const ListingRows& rows, int position, char* scratch)
{
    const ListingRow* row = rows.AtPosition(position);
    return row ? RowIdentity(rows, *row, scratch, RowIdentitySize) : std::string_view();
}

std::size_t Keep(std::string_view identity, char* out)
{
    std::memcpy(out, identity.data(), identity.size());   // at most RowIdentitySize
    return identity.size();
}

void Remember(HWND list, const ListingRows& rows, KeptView& kept)
{
    char scratch[RowIdentitySize];
    for (int row = NextListRow(list, -1, LVNI_SELECTED); row >= 0; row = NextListRow(list, row, LVNI_SELECTED))
        kept.selected.InsertIfAbsent(IdentityAt(rows, row, scratch));
    kept.focusedLength = Keep(IdentityAt(rows, NextListRow(list, -1, LVNI_FOCUSED), scratch), kept.focused);
    kept.topIndex = TopRow(list);
    if (kept.topIndex > 0)
        kept.topLength = Keep(IdentityAt(rows, kept.topIndex, scratch), kept.top);
}

// Puts the kept selection, focus and top row back by name; true when every kept row was found.
// The positions are found first: selecting a row tells the page, whose script may end the list,
// so the rows are not read again and the list is found again by its number after each step.
bool Restore(std::int32_t number, const KeptView& kept)
{
    ControlSlot* slot = FileListSlot(number);
    if (!slot)
        return true;
    const ListingRows& rows = *RecordOf(slot)->rows;
    const int count = static_cast<int>(rows.Count());
    const std::size_t wanted = kept.selected.Count();
    int* selected = wanted ? static_cast<int*>(std::malloc(wanted * sizeof(int))) : nullptr;
    std::size_t found = 0;
    int focused = -1;
    int top = -1;
    const std::string_view focusedIdentity(kept.focused, kept.focusedLength);
    const std::string_view topIdentity(kept.top, kept.topLength);
    char scratch[RowIdentitySize];
    for (int row = 0; row < count; ++row) {
        std::string_view identity = IdentityAt(rows, row, scratch);
        if (selected && found < wanted && kept.selected.Contains(identity))
            selected[found++] = row;
        if (focused < 0 && kept.focusedLength && identity == focusedIdentity)
            focused = row;
        if (top < 0 && kept.topLength && identity == topIdentity)
            top = row;
    }
    if (top < 0 && kept.topIndex > 0)   // the top row went away: keep the position
        top = kept.topIndex < count ? kept.topIndex : count - 1;
    const bool whole = found == wanted && (focused >= 0 || !kept.focusedLength);
    {
        PaintingSuspended painting(ListWindowOf(slot));
        for (std::size_t i = 0; slot && i < found; ++i) {
            SelectRow(ListWindowOf(slot), selected[i]);
            slot = FileListSlot(number);
        }
        if (slot && focused >= 0) {
            FocusRow(ListWindowOf(slot), focused);
            slot = FileListSlot(number);
        }
    }
    std::free(selected);
    if (slot && top > 0)
        ScrollRowToTop(ListWindowOf(slot), top);
    return whole;
}

// Takes this list's change messages off the parent's queue; other lists' messages go back.
// True when one of the list's was there.
bool DropQueuedChanges(HWND parent, HWND list)
{
    MSG foreign[MaxForeignMessages];
    int foreignCount = 0;
    bool dropped = false;
    MSG message;
    while (foreignCount < MaxForeignMessages &&
           PeekMessageA(&message, parent, FolderChangedMessage, FolderChangedMessage, PM_REMOVE | PM_NOYIELD)) {
        if (reinterpret_cast<HWND>(message.lParam) != list)
            foreign[foreignCount++] = message;
        else
            dropped = true;
    }
    for (int i = 0; i < foreignCount; ++i)
        PostMessageA(parent, FolderChangedMessage, foreign[i].wParam, foreign[i].lParam);
    return dropped;
}

std::uint32_t MillisecondsSince(const LARGE_INTEGER& start)
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<std::uint32_t>((now.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart);
}

}   // namespace

void RefreshAfterChange(ControlSlot* slot, HWND parent)
{
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    const std::int32_t number = slot->number;
    ControlRecord* record = RecordOf(slot);
    HWND list = ListWindowOf(slot);
    if (parent)
        DropQueuedChanges(parent, list);
    KeptView kept;
    Remember(list, *record->rows, kept);
    char folder[PathBufferSize];
    std::memcpy(folder, record->folder, sizeof folder);
    folder[PathBufferSize - 1] = 0;
    // The same folder again: only a selection the refresh could not keep is a change.
    record->restoringView = true;
    FillList(slot, folder);
    bool keptWhole = kept.Empty() || Restore(number, kept);
    slot = FileListSlot(number);
    if (!slot)
        return;   // the list went away meanwhile
    RecordOf(slot)->restoringView = false;
    if (!keptWhole)
        NoteListChange(slot, SelectionChange);
    UpdateWindow(list);   // the repaint is part of what a refresh costs
    if (!FileListSlot(number))
        return;
    // A change that came during the fill is owed after the pause, not at once.
    bool pending = parent && DropQueuedChanges(parent, list);
    PauseChanges(list, RefreshPause(MillisecondsSince(start)), pending);
}
