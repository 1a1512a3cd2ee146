// Per-file icons: the cache by path, the requests of each list and their idle-time lookups.
//
// Why idle time on the user-interface thread: the shell's icon lookup needs COM on its thread,
// which this thread has; a worker would need an apartment of its own and a thread that the
// module can end safely at unload. A lookup costs a few milliseconds (more for a real program,
// much more on a slow share); a timer's messages come only when no input or paint is waiting,
// and each tick looks up for at most IdleSliceMs, so the list stays responsive and its first
// paint shows the type's icons at once.
#include "filelist/rows/FileIconsWin32.h"
#include <shellapi.h>
#include <cstdint>
#include "filelist/FileListModuleWin32.h"
#include "filelist/rows/ListViewStateWin32.h"
#include "filelist/rows/WideTextWin32.h"

namespace {

constexpr UINT_PTR IconTimerId = 0x7465;   // on the list window, with IconTimer as its procedure
constexpr DWORD IdleSliceMs = 8;
constexpr std::size_t CacheEntries = 4096;   // a power of two
constexpr std::size_t CacheProbes = 8;
constexpr std::size_t MaxWaitingLists = 32;

struct CachedIcon {
    std::uint64_t key;   // 0: empty
    int icon;
};
CachedIcon iconCache[CacheEntries];

// The lists with requests, so that the timer finds its control.
struct WaitingList {
    HWND list;
    ControlSlot* slot;
};
WaitingList waitingLists[MaxWaitingLists];

// The full path of a row's file, wide; false when it does not fit.
bool RowPath(const ControlRecord& record, const ListingRow& row, wchar_t* out)
{
    const char* name = record.rows->Name(row);
    const char16_t* shown = record.rows->ShownName(row);
    if (!name[0] && shown) {   // a name only the wide form spells
        std::size_t folder = WidenAnsi(record.folder, reinterpret_cast<char16_t*>(out), PathBufferSize);
        std::size_t length = 0;
        while (shown[length])
            ++length;
        if (folder + length >= PathBufferSize)
            return false;
        for (std::size_t i = 0; i <= length; ++i)
            out[folder + i] = static_cast<wchar_t>(shown[i]);
        return true;
    }
    char path[PathBufferSize];
    if (!JoinPath(record.folder, name, path))
        return false;
    WidenAnsi(path, reinterpret_cast<char16_t*>(out), PathBufferSize);
    return true;
}

// The path (letter case aside) and the file's size and time: a changed file is looked up again.
std::uint64_t CacheKey(const wchar_t* path, const ListingRow& row)
{
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](std::uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ull;
    };
    for (; *path; ++path)
        mix(*path >= L'a' && *path <= L'z' ? *path - (L'a' - L'A') : *path);
    mix(row.written);
    mix(row.size);
    return hash ? hash : 1;
}

bool FindCachedIcon(std::uint64_t key, int* icon)
{
    for (std::size_t probe = 0; probe < CacheProbes; ++probe) {
        const CachedIcon& entry = iconCache[(key + probe) & (CacheEntries - 1)];
        if (entry.key == key) {
            *icon = entry.icon;
            return true;
        }
        if (entry.key == 0)
            return false;
    }
    return false;
}

void CacheIcon(std::uint64_t key, int icon)
{
    for (std::size_t probe = 0; probe < CacheProbes; ++probe) {
        CachedIcon& entry = iconCache[(key + probe) & (CacheEntries - 1)];
        if (entry.key == 0 || entry.key == key) {
            entry = CachedIcon{key, icon};
            return;
        }
    }
    iconCache[key & (CacheEntries - 1)] = CachedIcon{key, icon};   // full around its place: the oldest guess goes
}

WaitingList* WaitingEntry(HWND list)
{
    for (WaitingList& entry : waitingLists)
        if (entry.list == list)
            return &entry;
    return nullptr;
}

void StopWaiting(HWND list)
{
    KillTimer(list, IconTimerId);
    if (WaitingList* entry = WaitingEntry(list))
        *entry = WaitingList{};
}

// The next request's own icon. The shell may run a message loop while it looks (a shortcut's
// target, a shell extension), in which the list may be refilled or destroyed: the list is found
// again after it. False when the list is gone.
bool LookUpNextIcon(HWND list, ControlSlot* slot)
{
    ControlRecord* record = RecordOf(slot);
    const std::uint32_t index = record->iconRequests[0];
    record->iconRequestCount--;
    for (std::uint32_t i = 0; i < record->iconRequestCount; ++i)
        record->iconRequests[i] = record->iconRequests[i + 1];
    if (index >= record->rows->PoolCount())
        return true;
    ListingRow* row = &record->rows->Row(index);
    row->iconState = IconKnown;   // asked once, whatever the answer
    wchar_t path[PathBufferSize];
    if (!RowPath(*record, *row, path))
        return true;
    const std::uint64_t key = CacheKey(path, *row);
    const std::int32_t number = slot->number;
    const std::uint32_t generation = record->iconGeneration;
    SHFILEINFOW info = {};
    const bool found = SHGetFileInfoW(path, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON) != 0;
    ControlSlot* again = FileListSlot(number);
    if (again != slot || ListWindowOf(again) != list)
        return false;
    if (found)
        CacheIcon(key, info.iIcon);
    if (found && record->iconGeneration == generation)
        record->rows->Row(index).icon = info.iIcon;   // else the type's icon stays
    return true;
}

void CALLBACK IconTimer(HWND list, UINT, UINT_PTR, DWORD) noexcept
{
    WaitingList* entry = WaitingEntry(list);
    ControlSlot* slot = entry ? entry->slot : nullptr;
    if (!slot || !FileListSlot(slot->number) || ListWindowOf(slot) != list) {
        StopWaiting(list);
        return;
    }
    const DWORD start = GetTickCount();
    bool looked = false;
    while (RecordOf(slot)->iconRequestCount > 0 && (!looked || GetTickCount() - start < IdleSliceMs)) {
        looked = true;
        if (!LookUpNextIcon(list, slot))
            return;   // the list went meanwhile, with its timer
    }
    if (looked)
        RedrawRowsInView(list);
    if (RecordOf(slot)->iconRequestCount == 0)
        StopWaiting(list);
}

// Queues the row's lookup; false when the list cannot take more requests now.
bool AskForIcon(ControlSlot* slot, ControlRecord& record, std::uint32_t index)
{
    HWND list = ListWindowOf(slot);
    if (record.iconRequestCount == IconRequestCapacity)
        return false;
    if (!WaitingEntry(list)) {
        WaitingList* free = WaitingEntry(nullptr);
        if (!free || !SetTimer(list, IconTimerId, USER_TIMER_MINIMUM, IconTimer))
            return false;
        *free = WaitingList{list, slot};
    }
    record.iconRequests[record.iconRequestCount++] = index;
    return true;
}

}   // namespace

int RowIcon(ControlSlot* slot, std::size_t position)
{
    ControlRecord* record = RecordOf(slot);
    ListingRows& rows = *record->rows;
    const std::uint32_t index = rows.RowIndexAt(position);
    ListingRow& row = rows.Row(index);
    if (row.iconState != OwnIconUnasked)
        return row.icon;
    wchar_t path[PathBufferSize];
    int icon = 0;
    if (!RowPath(*record, row, path)) {
        row.iconState = IconKnown;
    } else if (FindCachedIcon(CacheKey(path, row), &icon)) {
        row.icon = icon;
        row.iconState = IconKnown;
    } else if (AskForIcon(slot, *record, index)) {
        row.iconState = OwnIconAsked;
    }
    return row.icon;
}

void ForgetIconRequests(ControlSlot* slot)
{
    if (ControlRecord* record = RecordOf(slot)) {
        record->iconRequestCount = 0;   // the timer, if any, finds nothing and ends
        record->iconGeneration++;
    }
}

void ReleaseFileIcons(ControlSlot* slot)
{
    StopWaiting(ListWindowOf(slot));
}
