// SortList: sort keys read from the rows once, the list view's sort with the pure comparators,
// the rows' data values restored afterwards. Runs on the user-interface thread, from the fill
// and from a column click; holds no lock.
#include "filelist/SortListWin32.h"

#include <windows.h>
#include <commctrl.h>
#include <cstring>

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

int CALLBACK TextOrder(LPARAM a, LPARAM b, LPARAM direction)
{
    return CompareText(reinterpret_cast<const SortKey*>(a), reinterpret_cast<const SortKey*>(b),
                       static_cast<std::int32_t>(direction));
}

int CALLBACK NumberOrder(LPARAM a, LPARAM b, LPARAM direction)
{
    return CompareNumber(reinterpret_cast<const SortKey*>(a), reinterpret_cast<const SortKey*>(b),
                         static_cast<std::int32_t>(direction));
}

int CALLBACK TimeOrder(LPARAM a, LPARAM b, LPARAM direction)
{
    return CompareTime(reinterpret_cast<const SortKey*>(a), reinterpret_cast<const SortKey*>(b),
                       static_cast<std::int32_t>(direction));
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

bool SetRowData(HWND list, int row, LPARAM value)
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    item.lParam = value;
    return SendMessageA(list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)) != 0;
}

LPARAM RowData(HWND list, int row)
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return item.lParam;
}

// The file system's time of one entry of the folder; 0 (the earliest time) when it cannot
// be looked up.
std::uint64_t FileTimeKey(const char* folder, const char* name, std::uint8_t columnKind)
{
    char path[PathBufferSize];
    std::size_t folderLength = std::strlen(folder);
    std::size_t nameLength = std::strlen(name);
    if (folderLength + nameLength >= sizeof path)
        return 0;
    std::memcpy(path, folder, folderLength);
    std::memcpy(path + folderLength, name, nameLength + 1);
    WIN32_FIND_DATAA data;
    FindHandle search(FindFirstFileA(path, &data));
    if (!search.IsValid())
        return 0;
    const FILETIME& time = columnKind == ColumnCreated    ? data.ftCreationTime
                           : columnKind == ColumnModified ? data.ftLastWriteTime
                                                          : data.ftLastAccessTime;
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Reads one row's key; a text goes into the pool, and the key keeps its offset for now.
bool ReadRowKey(const ControlRecord* record, HWND list, int row, const SortPlan& plan, HeapBlock* pool,
                std::size_t* poolUsed, SortKey* key)
{
    char text[PathBufferSize];
    switch (plan.method) {
    case SortMethod::Text: {
        if (pool->Size() - *poolUsed < PathBufferSize && !pool->Grow(pool->Size() + TextPoolStep))
            return false;
        std::size_t length = ReadCellText(list, row, plan.keyColumn, pool->Bytes() + *poolUsed, PathBufferSize);
        key->key = *poolUsed;
        *poolUsed += length + 1;
        break;
    }
    case SortMethod::Size:
        ReadCellText(list, row, plan.keyColumn, text, sizeof text);
        key->key = SizeSortKey(text);
        break;
    default:   // dates: ".." and the drive list have no file to look up
        ReadCellText(list, row, plan.nameColumn, text, sizeof text);
        key->key = 0;
        if (std::strcmp(text, "..") != 0 && record->folder[0] != 0)
            key->key = FileTimeKey(record->folder, text, record->columnKinds[plan.keyColumn]);
        break;
    }
    return true;
}

bool IsKeyReference(LPARAM value, const SortKey* keys, int count)
{
    std::uintptr_t address = static_cast<std::uintptr_t>(value);
    std::uintptr_t first = reinterpret_cast<std::uintptr_t>(keys);
    std::uintptr_t end = reinterpret_cast<std::uintptr_t>(keys + count);
    return address >= first && address < end && (address - first) % sizeof(SortKey) == 0;
}

// Every row refers to a key now, in whatever order: give each its ItemKind back.
void RestoreRowKinds(HWND list, const SortKey* keys, int count)
{
    for (int row = 0; row < count; ++row) {
        LPARAM value = RowData(list, row);
        if (IsKeyReference(value, keys, count))
            SetRowData(list, row, reinterpret_cast<const SortKey*>(value)->kind);
    }
}

PFNLVCOMPARE ListComparator(SortMethod method)
{
    switch (method) {
    case SortMethod::DriveOrder: return DriveOrder;
    case SortMethod::Text: return TextOrder;
    case SortMethod::Size: return NumberOrder;
    case SortMethod::Date: return TimeOrder;
    default: return nullptr;
    }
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
    const WPARAM direction = static_cast<WPARAM>(record->sortDirection);
    const LPARAM comparator = reinterpret_cast<LPARAM>(ListComparator(plan.method));
    if (plan.method == SortMethod::DriveOrder) {   // the rows' own data values order them
        RedrawOff redraw(list);
        SendMessageA(list, LVM_SORTITEMS, direction, comparator);
        return;
    }

    HeapBlock pool;
    HeapBlock keyBlock;
    if ((plan.method == SortMethod::Text && !pool.Grow(TextPoolStep)) ||
        !keyBlock.Grow(static_cast<std::size_t>(count) * sizeof(SortKey)))
        return;
    SortKey* keys = reinterpret_cast<SortKey*>(keyBlock.Bytes());

    RedrawOff redraw(list);
    std::size_t poolUsed = 0;
    for (int row = 0; row < count; ++row) {
        SortKey* key = &keys[row];
        key->kind = static_cast<std::int32_t>(RowData(list, row));
        if (!ReadRowKey(record, list, row, plan, &pool, &poolUsed, key) ||
            !SetRowData(list, row, reinterpret_cast<LPARAM>(key))) {
            for (int done = 0; done < row; ++done)   // the order is unchanged so far
                SetRowData(list, done, keys[done].kind);
            return;
        }
    }
    if (plan.method == SortMethod::Text) {   // the pool no longer moves: offsets become pointers
        for (int row = 0; row < count; ++row)
            SetKeyText(&keys[row], pool.Bytes() + keys[row].key);
    }
    SendMessageA(list, LVM_SORTITEMS, direction, comparator);
    RestoreRowKinds(list, keys, count);
}
