// SortList: each row's key is read once and the pure comparators order the keys (a stable sort,
// as the list view's own); then every row carries its rank as data value while the list view's
// sort moves the rows, and gets its ItemKind back. The drive list by name is sorted by the rows'
// data values directly. Runs on the user-interface thread, from the fill and from a column
// click; holds no lock.
#include "filelist/SortListWin32.h"

#include <windows.h>
#include <commctrl.h>
#include <cstring>

#include "filelist/NameSet.h"
#include "filelist/SortKeys.h"
#include "winlib/HandlesWin32.h"

namespace {

constexpr std::size_t TextPoolStep = 5000;

// A temporary block on the process heap; Grow keeps the content and zeroes the new part.
class HeapBlock {
public:
    HeapBlock() = default;
    HeapBlock(const HeapBlock&) = delete;
    HeapBlock& operator=(const HeapBlock&) = delete;
    ~HeapBlock()
    {
        if (data)
            HeapFree(GetProcessHeap(), 0, data);
    }
    bool Grow(std::size_t newSize)
    {
        void* grown = data ? HeapReAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, data, newSize)
                           : HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, newSize);
        if (!grown)
            return false;
        data = grown;
        size = newSize;
        return true;
    }
    char* Bytes() const { return static_cast<char*>(data); }
    std::size_t Size() const { return size; }

private:
    void* data = nullptr;
    std::size_t size = 0;
};

// Redraw is off from construction to destruction.
class RedrawOff {
public:
    explicit RedrawOff(HWND w) : list(w) { SendMessageA(list, WM_SETREDRAW, FALSE, 0); }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;
    ~RedrawOff() { SendMessageA(list, WM_SETREDRAW, TRUE, 0); }

private:
    HWND list;
};

// The rows carry their final ranks while the list view's sort moves them.
int CALLBACK RankOrder(LPARAM a, LPARAM b, LPARAM)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

int CALLBACK DriveOrder(LPARAM a, LPARAM b, LPARAM direction)
{
    return CompareDriveOrder(a, b, static_cast<std::int32_t>(direction));
}

// Copies a cell's text (at most size - 1 characters) and returns its length.
std::size_t ReadCellText(HWND list, int row, int column, char* out, int size)
{
    out[0] = 0;
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = out;
    item.cchTextMax = size;
    SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    out[size - 1] = 0;
    return std::strlen(out);
}

void CopyBounded(char* out, const char* text, std::size_t size)
{
    std::size_t length = 0;
    if (text) {
        while (length + 1 < size && text[length])
            ++length;
        std::memcpy(out, text, length);
    }
    out[length] = 0;
}

bool SetRowData(HWND list, int row, LPARAM value)
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    item.lParam = value;
    return SendMessageA(list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)) != 0;
}

std::uint64_t TimeValue(const FILETIME& time)
{
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The file system's times (UTC) of one kind for every entry of a folder, by name, from one
// enumeration; a name that is not found has the earliest time, 0.
class FolderTimes {
public:
    bool Load(const char* folder, std::uint8_t columnKind)
    {
        char pattern[PathBufferSize];
        std::size_t folderLength = std::strlen(folder);
        if (folderLength + 4 > sizeof pattern - 1)
            return true;
        std::memcpy(pattern, folder, folderLength);
        std::memcpy(pattern + folderLength, "*.*", 4);
        WIN32_FIND_DATAA data;
        FindHandle search(FindFirstFileA(pattern, &data));
        if (!search.IsValid())
            return true;
        do {
            if (std::strcmp(data.cFileName, ".") == 0 || std::strcmp(data.cFileName, "..") == 0)
                continue;
            if (count == times.Size() / sizeof(std::uint64_t) &&
                !times.Grow((count ? count * 2 : 1024) * sizeof(std::uint64_t)))
                return false;
            const FILETIME& time = columnKind == ColumnCreated    ? data.ftCreationTime
                                   : columnKind == ColumnModified ? data.ftLastWriteTime
                                                                  : data.ftLastAccessTime;
            reinterpret_cast<std::uint64_t*>(times.Bytes())[count] = TimeValue(time);
            names.InsertIfAbsent(data.cFileName, static_cast<std::uint32_t>(count));
            ++count;
        } while (FindNextFileA(search.Get(), &data));
        return true;
    }
    std::uint64_t TimeOf(const char* name) const
    {
        std::uint32_t index;
        if (!names.Lookup(name, &index) || index >= count)
            return 0;
        return reinterpret_cast<const std::uint64_t*>(times.Bytes())[index];
    }

private:
    NameSet names;
    HeapBlock times;
    std::size_t count = 0;
};

// Reads one row's data value and key; a text goes into the pool, and the key keeps its offset
// for now. A text in column 0 comes with the data value in one message.
bool ReadRowKey(const ControlRecord* record, HWND list, int row, const SortPlan& plan, const FolderTimes& times,
                HeapBlock* pool, std::size_t* poolUsed, SortKey* key)
{
    char text[PathBufferSize];
    char* target = text;
    if (plan.method == SortMethod::Text) {
        if (pool->Size() - *poolUsed < PathBufferSize && !pool->Grow(pool->Size() + TextPoolStep))
            return false;
        target = pool->Bytes() + *poolUsed;
    }
    const int textColumn = plan.method == SortMethod::Date ? plan.nameColumn : plan.keyColumn;
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    target[0] = 0;
    if (textColumn == 0) {
        item.mask |= LVIF_TEXT;
        item.pszText = target;
        item.cchTextMax = PathBufferSize;
    }
    SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    key->kind = static_cast<std::int32_t>(item.lParam);
    if (textColumn != 0)
        ReadCellText(list, row, textColumn, target, PathBufferSize);
    else if (item.pszText != target)   // the list may answer with its own buffer
        CopyBounded(target, item.pszText, PathBufferSize);
    target[PathBufferSize - 1] = 0;
    const std::size_t length = std::strlen(target);

    switch (plan.method) {
    case SortMethod::Text:
        key->key = *poolUsed;
        *poolUsed += length + 1;
        break;
    case SortMethod::Size:
        key->key = SizeSortKey(text);
        break;
    default:   // dates: ".." and the drive list have no file to look up
        key->key = 0;
        if (std::strcmp(text, "..") != 0 && record->folder[0] != 0)
            key->key = times.TimeOf(text);
        break;
    }
    return true;
}

// Gives every row its ItemKind back: rows[i] is the key of the row now at position i.
void RestoreRowKinds(HWND list, SortKey* const* rows, int count)
{
    for (int row = 0; row < count; ++row)
        SetRowData(list, row, rows[row]->kind);
}

}  // namespace

void SortList(ControlRecord* record)
{
    HWND list = reinterpret_cast<HWND>(record->listWindow);
    const SortPlan plan = PlanSort(*record);
    if (!list || plan.method == SortMethod::None)
        return;
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    if (count < 2)
        return;
    if (plan.method == SortMethod::DriveOrder) {   // the rows' own data values order them
        RedrawOff redraw(list);
        SendMessageA(list, LVM_SORTITEMS, static_cast<WPARAM>(record->sortDirection),
                     reinterpret_cast<LPARAM>(DriveOrder));
        return;
    }

    HeapBlock pool;
    HeapBlock keyBlock;
    HeapBlock orderBlock;
    if ((plan.method == SortMethod::Text && !pool.Grow(TextPoolStep)) ||
        !keyBlock.Grow(static_cast<std::size_t>(count) * sizeof(SortKey)) ||
        !orderBlock.Grow(static_cast<std::size_t>(count) * sizeof(SortKey*)))
        return;
    SortKey* keys = reinterpret_cast<SortKey*>(keyBlock.Bytes());
    SortKey** order = reinterpret_cast<SortKey**>(orderBlock.Bytes());
    FolderTimes times;
    if (plan.method == SortMethod::Date && record->folder[0] != 0 &&
        !times.Load(record->folder, record->columnKinds[plan.keyColumn]))
        return;

    // Keys once per row, then the order the comparators give (equal rows keep their order).
    std::size_t poolUsed = 0;
    for (int row = 0; row < count; ++row) {
        if (!ReadRowKey(record, list, row, plan, times, &pool, &poolUsed, &keys[row]))
            return;
        order[row] = &keys[row];
    }
    if (plan.method == SortMethod::Text) {   // the pool no longer moves: offsets become pointers
        for (int row = 0; row < count; ++row)
            SetKeyText(&keys[row], pool.Bytes() + keys[row].key);
    }
    SortKeyOrder(order, static_cast<std::size_t>(count), ComparatorForColumn(record->columnKinds[plan.keyColumn]),
                 record->sortDirection);
    int firstMoved = 0;
    while (firstMoved < count && order[firstMoved] == &keys[firstMoved])
        ++firstMoved;
    if (firstMoved == count)   // already in order: the rows stay untouched
        return;

    // The list view moves the rows: each carries its rank meanwhile.
    for (int rank = 0; rank < count; ++rank)
        order[rank]->key = static_cast<std::uint64_t>(rank);
    RedrawOff redraw(list);
    // The rows' item-change notices while their data values are ranks report nothing that
    // changed for anyone (no state, no selection).
    record->quietItemChanges = true;
    bool moved = true;
    for (int row = 0; row < count && moved; ++row) {
        if (!SetRowData(list, row, static_cast<LPARAM>(keys[row].key))) {
            for (int done = 0; done < row; ++done)   // the order is unchanged so far
                SetRowData(list, done, keys[done].kind);
            moved = false;
        }
    }
    if (moved && SendMessageA(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(RankOrder)))
        RestoreRowKinds(list, order, count);
    else if (moved)
        for (int row = 0; row < count; ++row)
            SetRowData(list, row, keys[row].kind);
    record->quietItemChanges = false;
}
