// The fill: taking a list text apart, listing the drive list or a folder with its pattern list,
// the per-extension cache of type names and icons, and the date texts. UI thread; listingLock
// guards the extension cache.
//
// The rows are first gathered in memory (one growing array and one name pool, nothing per
// row), ordered there when a sort is active, with the same comparators and the same stable
// order as the list view's sort, and then inserted with repainting off.
#include <cstring>
#include <string_view>
#include "filelist/FileListStateWin32.h"
#include "filelist/FileListWin32.h"
#include "filelist/ListingRows.h"
#include "filelist/MonitorWin32.h"
#include "filelist/NameSet.h"
#include "filelist/SortKeys.h"
#include "filelist/SortListWin32.h"
#include "filelist/TextSplit.h"
#include "winlib/ModuleWin32.h"

CriticalSection listingLock;
ExtensionCache extensionCache;

namespace {

constexpr std::size_t MaxPathLength = PathBufferSize - 1;
constexpr std::size_t UncachedTypeNameSize = 80;
constexpr char ParentRowName[] = "..";
constexpr char AllFiles[] = "*.*";

bool listingPrepared = false;
char uncachedTypeName[UncachedTypeNameSize];
const ControlRecord* activeFill = nullptr;   // a fill does not run again inside itself

// --- date texts, formatted once per distinct local minute

constexpr std::uint64_t TicksPerMinute = 600000000ull;   // 100 ns units
constexpr std::size_t DateCacheEntries = 512;
constexpr std::size_t DateCacheTextSize = 64;

struct DateCacheEntry {
    std::uint64_t minute;
    std::uint32_t generation;   // 0 never matches: the cache is emptied by a new generation
    char text[DateCacheTextSize];
};
DateCacheEntry dateCache[DateCacheEntries];
std::uint32_t dateGeneration = 0;
char dateScratch[PathBufferSize];

std::uint64_t TimeValue(const FILETIME& time)
{
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME FileTimeOf(std::uint64_t value)
{
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(value);
    time.dwHighDateTime = static_cast<DWORD>(value >> 32);
    return time;
}

// The locale's short date, a space and its time without seconds, never the user's overrides.
bool FormatLocalTime(const FILETIME& local, char* out, std::size_t outSize)
{
    SYSTEMTIME fields;
    if (!FileTimeToSystemTime(&local, &fields))
        return false;
    int dateLength = GetDateFormatA(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE | DATE_SHORTDATE, &fields, nullptr,
                                    out, static_cast<int>(outSize));
    if (dateLength <= 0)
        return false;
    std::size_t length = static_cast<std::size_t>(dateLength - 1);   // the count includes the NUL
    if (length + 2 >= outSize)
        return true;
    out[length] = ' ';
    if (GetTimeFormatA(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE | TIME_NOSECONDS, &fields, nullptr,
                       out + length + 1, static_cast<int>(outSize - length - 1)) <= 0)
        out[length] = 0;   // no time: the date alone
    return true;
}

// The text of a UTC file time; valid until the next call. nullptr when it cannot be converted.
const char* DateText(const FILETIME& time)
{
    FILETIME local;
    if (!FileTimeToLocalFileTime(&time, &local))
        return nullptr;
    std::uint64_t minute = TimeValue(local) / TicksPerMinute;
    DateCacheEntry& entry = dateCache[(minute ^ (minute >> 9)) % DateCacheEntries];
    if (entry.generation == dateGeneration && entry.minute == minute)
        return entry.text;
    if (!FormatLocalTime(local, dateScratch, sizeof dateScratch))
        return nullptr;
    std::size_t length = std::strlen(dateScratch);
    if (length < DateCacheTextSize) {
        std::memcpy(entry.text, dateScratch, length + 1);
        entry.minute = minute;
        entry.generation = dateGeneration;
        return entry.text;
    }
    return dateScratch;
}

void StartDateGeneration()
{
    if (++dateGeneration == 0)   // the locale may have changed since the last fill
        dateGeneration = 1;
}

// --- enumeration

void TakeEntryData(ListingRow* row, const WIN32_FIND_DATAA& entry)
{
    row->attributes = entry.dwFileAttributes;
    row->size = (static_cast<std::uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
    row->created = TimeValue(entry.ftCreationTime);
    row->written = TimeValue(entry.ftLastWriteTime);
    row->accessed = TimeValue(entry.ftLastAccessTime);
}

struct FolderListing {
    const char* folder;
    std::size_t folderLength;
    bool folders;   // list the sub-folders met by this enumeration
    bool files;     // list the files met by this enumeration
    NameSet* seen;  // files already listed by an earlier sub-pattern, or nullptr
};

void AddFileRow(ListingRows& rows, const FolderListing& listing, const WIN32_FIND_DATAA& entry, std::size_t nameLength)
{
    std::string_view name(entry.cFileName, nameLength);
    char fullPath[PathBufferSize];
    if (!JoinPath(listing.folder, name, fullPath))
        return;   // the full path would not fit: the file cannot be handled, so it is not shown
    if (listing.seen && !listing.seen->InsertIfAbsent(name))
        return;
    int icon = 0;
    const char* typeName = LookupFileType(fullPath, &icon);
    ListingRow* row = rows.Append(File, FileGroup, icon, name);
    if (!row)
        return;
    TakeEntryData(row, entry);
    rows.SetTypeName(row, typeName, extensionCache.typeNamePool, extensionCache.poolUsed);
}

void Enumerate(ListingRows& rows, const FolderListing& listing, std::string_view searchPattern)
{
    char searchPath[PathBufferSize];
    if (!JoinPath(listing.folder, searchPattern, searchPath))
        return;
    WIN32_FIND_DATAA entry;
    FindHandle search(FindFirstFileA(searchPath, &entry));
    if (!search.IsValid())
        return;
    do {
        std::size_t nameLength = strnlen(entry.cFileName, MAX_PATH - 1);
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // a folder is shown only if its path with the closing backslash can be opened
            if (!listing.folders || IsDotEntry(entry.cFileName) || listing.folderLength + nameLength + 1 > MaxPathLength)
                continue;
            if (ListingRow* row = rows.Append(Folder, FolderGroup, folderIconIndex, {entry.cFileName, nameLength}))
                TakeEntryData(row, entry);
        } else if (listing.files) {
            AddFileRow(rows, listing, entry, nameLength);
        }
    } while (FindNextFileA(search.Get(), &entry));
}

void ListRoot(ListingRows& rows, const ControlRecord& record)
{
    if (record.flags & NoFolders)
        return;
    DWORD drives = GetLogicalDrives();
    for (int drive = 0; drive < 32; ++drive) {
        if (!(drives & (1u << drive)))
            continue;
        char root[4] = {static_cast<char>('A' + drive), ':', '\\', 0};
        SHFILEINFOA info = {};
        SHGetFileInfoA(root, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
        int icon = info.iIcon;
        info = SHFILEINFOA{};
        SHGetFileInfoA(root, 0, &info, sizeof info, SHGFI_DISPLAYNAME);
        const char* name = info.szDisplayName[0] ? info.szDisplayName : root;
        rows.Append(drive, OtherGroup, icon, {name, strnlen(name, sizeof info.szDisplayName - 1)});
    }
    if (myDocumentsAvailable && !(record.flags & NoMyDocuments))
        rows.Append(MyDocuments, OtherGroup, myDocumentsIcon, myDocumentsName);
}

bool HasOneBackslash(const char* text)
{
    const char* first = std::strchr(text, '\\');
    return first && !std::strchr(first + 1, '\\');
}

void ListFolder(ListingRows& rows, const ControlRecord& record)
{
    const char* folder = record.folder;
    if (!(record.flags & NoParentFolder)) {
        bool toDrives = HasOneBackslash(folder) || (myDocumentsAvailable && !(record.flags & NoMyDocuments) &&
                                                    std::strcmp(folder, myDocumentsPath) == 0);
        rows.Append(toDrives ? ParentToDrives : ParentFolder, ParentGroup, folderIconIndex, ParentRowName);
    }
    bool wantFolders = !(record.flags & NoFolders);
    bool wantFiles = !(record.flags & NoFiles);
    std::string_view patterns[MaxSubPatterns];
    int patternCount = wantFiles ? SplitPatternList(record.pattern, patterns, MaxSubPatterns) : 0;
    FolderListing listing = {folder, std::strlen(folder), wantFolders, false, nullptr};

    LockGuard lock = listingLock.Lock();
    if (patternCount == 1 && patterns[0] == AllFiles) {
        // The folder search and the only file search are the same: one enumeration serves both.
        listing.files = true;
        Enumerate(rows, listing, AllFiles);
        return;
    }
    if (wantFolders)
        Enumerate(rows, listing, AllFiles);
    listing.folders = false;
    listing.files = true;
    NameSet seen;
    listing.seen = patternCount > 1 ? &seen : nullptr;
    for (int i = 0; i < patternCount; ++i)
        Enumerate(rows, listing, patterns[i]);
}

// --- inserting

// The text of one cell by column kind; empty when the row has none. Valid until the next call.
const char* CellText(const ListingRows& rows, const ListingRow& row, std::uint8_t columnKind, char* scratch,
                     std::size_t scratchSize)
{
    if (!IsDateColumn(columnKind))
        return ListingCellText(rows, row, columnKind, extensionCache.typeNamePool, scratch, scratchSize);
    if (!IsListedEntry(row))
        return "";
    std::uint64_t time = columnKind == ColumnCreated ? row.created
                         : columnKind == ColumnModified ? row.written : row.accessed;
    const char* text = DateText(FileTimeOf(time));
    return text ? text : "";
}

// The texts go to the list view in its own (wide) form: the ANSI messages would make a
// temporary wide copy of every text on the heap.
LPWSTR Widen(const char* text, WCHAR* out, int outCount)
{
    if (MultiByteToWideChar(CP_ACP, 0, text, -1, out, outCount) <= 0)
        out[0] = 0;
    return out;
}

void InsertRows(HWND list, const ListingRows& rows, const ControlRecord& record)
{
    SendMessageW(list, LVM_SETITEMCOUNT, rows.Count(), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    char scratch[PathBufferSize];
    WCHAR wide[PathBufferSize];
    int columnCount = record.columnCount;
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        const ListingRow& row = rows.RowInOrder(i);
        // The row is inserted with its column 0 text, which is what setting that cell after an
        // empty insertion would give, with one message less.
        const char* first = columnCount > 0 ? CellText(rows, row, record.columnKinds[0], scratch, sizeof scratch) : "";
        LVITEMW item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = static_cast<int>(i);   // always at the end, whatever the count
        item.pszText = Widen(first, wide, PathBufferSize);
        item.iImage = row.icon;
        item.lParam = row.kind;
        auto index = static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        if (index < 0)
            return;   // the list view takes no more rows
        for (int c = 1; c < columnCount; ++c) {
            const char* text = CellText(rows, row, record.columnKinds[c], scratch, sizeof scratch);
            if (!text[0])
                continue;
            LVITEMW cell = {};
            cell.iSubItem = c;
            cell.pszText = Widen(text, wide, PathBufferSize);
            SendMessageW(list, LVM_SETITEMTEXTW, index, reinterpret_cast<LPARAM>(&cell));
        }
    }
}

// SEM_FAILCRITICALERRORS for the scope; the mode in force before comes back afterwards.
void CopyText(char* target, const char* source)
{
    std::size_t length = strnlen(source, MaxPathLength);
    std::memcpy(target, source, length);
    target[length] = 0;
}

}  // namespace

void PrepareListing()
{
    if (listingPrepared)
        return;
    listingPrepared = true;
    listingLock.Initialize();
    InitExtensionCache(&extensionCache, ModuleAlloc, ModuleFree);   // without memory: no cache
}

void ReleaseListing()
{
    if (!listingPrepared)
        return;
    ReleaseExtensionCache(&extensionCache);
    listingLock.Delete();
    listingPrepared = false;
}

const char* LookupFileType(const char* fullPath, int* icon)
{
    char key[ExtensionKeySize];
    bool cached = MakeExtensionKey(fullPath, key);
    const char* typeName = nullptr;
    std::int32_t cachedIcon = 0;
    if (cached && FindExtension(&extensionCache, key, &cachedIcon, &typeName)) {
        *icon = cachedIcon;
        return typeName;
    }
    SHFILEINFOA info = {};
    SHGetFileInfoA(fullPath, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_TYPENAME | SHGFI_SMALLICON);
    *icon = info.iIcon;
    if (cached && AddExtension(&extensionCache, key, info.iIcon, info.szTypeName) &&
        FindExtension(&extensionCache, key, &cachedIcon, &typeName))
        return typeName;
    std::size_t length = strnlen(info.szTypeName, UncachedTypeNameSize - 1);
    std::memcpy(uncachedTypeName, info.szTypeName, length);
    uncachedTypeName[length] = 0;
    return uncachedTypeName;
}

void FormatFileTime(HWND listWindow, int row, int column, const FILETIME& time)
{
    const char* text = DateText(time);
    LVITEMA cell = {};
    cell.iSubItem = column;
    cell.pszText = const_cast<char*>(text ? text : "");
    SendMessageA(listWindow, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&cell));
}

void FillList(ControlSlot* slot, const char* text)
{
    ControlRecord* record = slot ? RecordOf(slot) : nullptr;
    if (!record || record == activeFill)
        return;
    ErrorModeScope errorMode;
    // The text may be the record's own folder (a refresh), so it is taken apart into copies.
    char folder[PathBufferSize];
    char pattern[PathBufferSize];
    CopyText(folder, record->folder);
    CopyText(pattern, record->pattern);
    if (!ApplyListText(text, folder, pattern))
        return;   // a part longer than 259 characters: the list stays as it is
    CopyText(record->folder, folder);
    CopyText(record->pattern, pattern);

    HWND list = ListWindowOf(slot);
    if (record->folder[0])
        WatchFolder(list, record->folder);
    else
        UnwatchFolder(list);

    const ControlRecord* outerFill = activeFill;
    activeFill = record;
    {
        PaintingSuspended painting(list);
        SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
        StartDateGeneration();
        ListingRows rows;
        if (record->folder[0])
            ListFolder(rows, *record);
        else
            ListRoot(rows, *record);
        if (rows.BuildOrder()) {
            bool ordered =
                record->sortDirection != 0 && OrderListingRows(rows, *record, extensionCache.typeNamePool);
            {
                LockGuard lock = listingLock.Lock();   // type names are read from the shared pool
                InsertRows(list, rows, *record);
            }
            if (record->sortDirection != 0 && !ordered)
                SortList(record);
        }
    }
    activeFill = outerFill;
}
