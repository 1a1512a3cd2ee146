// The fill: taking a list text apart, listing the drive list or a folder with its pattern list,
// and the per-extension cache of type names and icons. UI thread only, which the extension
// cache relies on (it has no lock).
//
// The rows are gathered in memory (one growing array and one name pool, nothing per row),
// sorted there when a sort is active, and handed to the control's record; the owner-data list
// view is only told how many there are.
#include <cstring>
#include <string_view>
#include "filelist/FileListModuleWin32.h"
#include "filelist/FileListWin32.h"
#include "filelist/ListChangesWin32.h"
#include "filelist/monitor/MonitorWin32.h"
#include "filelist/navigation/NavigationRules.h"
#include "filelist/rows/CellTextWin32.h"
#include "filelist/rows/FileIconsWin32.h"
#include "filelist/rows/FillListWin32.h"
#include "filelist/rows/ListViewStateWin32.h"
#include "filelist/rows/ListingRows.h"
#include "filelist/rows/NameSet.h"
#include "filelist/rows/OwnerDataWin32.h"
#include "filelist/rows/ShortNamesWin32.h"
#include "filelist/rows/SortKeys.h"
#include "filelist/rows/WideTextWin32.h"
#include "filelist/TextSplit.h"
#include "winlib/AnsiTextWin32.h"
#include "winlib/BoundedText.h"
#include "winlib/GrowBlock.h"
#include "winlib/ModuleWin32.h"

namespace {

constexpr std::size_t MaxPathLength = PathBufferSize - 1;
constexpr std::size_t UncachedTypeNameSize = 80;
constexpr char ParentRowName[] = "..";
constexpr char AllFiles[] = "*.*";

bool listingPrepared = false;
char uncachedTypeName[UncachedTypeNameSize];
const ControlRecord* activeFill = nullptr;   // a fill does not run again inside itself

// --- enumeration

void TakeEntryData(ListingRows& rows, ListingRow* row, const WIN32_FIND_DATAW& entry)
{
    row->attributes = entry.dwFileAttributes;
    row->size = (static_cast<std::uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
    row->written = FileTimeValue(entry.ftLastWriteTime);
    rows.SetCreatedAndAccessed(row, FileTimeValue(entry.ftCreationTime), FileTimeValue(entry.ftLastAccessTime));
}

// The creation and last-access times cost memory for every row: kept only when a column shows them.
bool ShowsCreatedOrAccessed(const ControlRecord& record)
{
    for (int i = 0; i < record.columnCount; ++i)
        if (record.columnKinds[i] == ColumnCreated || record.columnKinds[i] == ColumnAccessed)
            return true;
    return false;
}

// Rows named by a reported short name not yet settled: whether another entry of the folder
// answers to it too is known only once every name of the folder is.
class PendingRows {
public:
    PendingRows() = default;
    PendingRows(const PendingRows&) = delete;
    PendingRows& operator=(const PendingRows&) = delete;
    ~PendingRows() { CHeapMemory.release(items); }
    bool Add(std::uint32_t row)
    {
        if (!Reserve(CHeapMemory, items, capacity, count, count + 1, 64))
            return false;
        items[count++] = row;
        return true;
    }
    std::size_t Count() const { return count; }
    void Clear() { count = 0; }
    std::uint32_t operator[](std::size_t i) const { return items[i]; }

private:
    std::uint32_t* items = nullptr;
    std::size_t count = 0;
    std::size_t capacity = 0;
};

struct FolderListing {
    const char* folder;
    std::size_t folderLength;
    bool folders;    // list the sub-folders met by this enumeration
    bool files;      // list the files met by this enumeration
    NameSet* seen;   // files already listed by an earlier sub-pattern, or nullptr
    char16_t wideFolder[PathBufferSize];
    FolderNameIndex* names;
    ShortNamePlatform shortNames;   // with the folder's name index
    PendingRows* pending;           // of the enumeration under way
};

// An entry's name as the plugin hands it out, opens and watches it: its own name when the ANSI
// code page spells it and the path fits in 259 characters (with the closing backslash of a
// folder: extra), else the short name the enumeration reports for it when no other entry of the
// folder answers to that name too (settled after the enumeration); the row then shows the
// entry's own name. Without either the name is empty: the row is shown, and what the plugin
// hands out for it is the empty text.
struct EntryName {
    char name[PathBufferSize];
    std::size_t length;
    const wchar_t* shown;   // nullptr: the name itself is shown
    bool pending;           // name is a short name still to be settled
};

void NameOfEntry(const FolderListing& listing, const WIN32_FIND_DATAW& entry, std::size_t extra, EntryName* out)
{
    out->shown = nullptr;
    out->pending = false;
    const std::size_t room =
        listing.folderLength + extra < MaxPathLength ? MaxPathLength - listing.folderLength - extra : 0;
    if (NarrowExactly(entry.cFileName, out->name, sizeof out->name, &out->length) && out->length <= room)
        return;
    out->shown = entry.cFileName;
    if (room &&
        IsShortNameOf(reinterpret_cast<const char16_t*>(entry.cAlternateFileName),
                      reinterpret_cast<const char16_t*>(entry.cFileName)) &&
        NarrowExactly(entry.cAlternateFileName, out->name, sizeof out->name, &out->length) && out->length <= room) {
        out->pending = true;
        return;
    }
    out->name[0] = 0;   // no name that opens it
    out->length = 0;
}

// The icon and type name of a file that has no ANSI name: from the extension cache when its
// extension is spelt in the code page, else from the shell's wide call on the file (a path of
// MAX_PATH or more gets neither).
const char* TypeOfUnnamedFile(const FolderListing& listing, const wchar_t* name, int* icon, bool* ownIcon,
                              char* typeName, std::size_t typeNameSize)
{
    *icon = 0;
    typeName[0] = 0;
    const wchar_t* dot = nullptr;
    for (const wchar_t* c = name; *c; ++c)
        if (*c == L'.')
            dot = c;
    char extension[16];
    std::size_t extensionLength = 0;
    char key[ExtensionKeySize] = {};
    ExtensionCache* cache = &listModule.extensionCache;
    bool cached = dot && NarrowExactly(dot, extension, sizeof extension, &extensionLength) &&
        MakeExtensionKey(extension, key, IsSystemLeadByte);
    *ownIcon = cached && IsPerFileKey(key);
    const char* found = nullptr;
    std::int32_t cachedIcon = 0;
    if (cached && FindExtension(cache, key, &cachedIcon, &found)) {
        *icon = cachedIcon;
        return found;
    }
    wchar_t path[MAX_PATH];
    int folderUnits = lstrlenW(reinterpret_cast<const wchar_t*>(listing.wideFolder));
    if (folderUnits + lstrlenW(name) >= MAX_PATH)
        return typeName;
    lstrcpyW(path, reinterpret_cast<const wchar_t*>(listing.wideFolder));
    lstrcatW(path, name);
    SHFILEINFOW info = {};
    // A file with an icon of its own: the type's icon by the extension alone, as LookupFileType.
    if (!SHGetFileInfoW(path, 0, &info, sizeof info,
                        SHGFI_TYPENAME | (*ownIcon ? 0 : SHGFI_SYSICONINDEX | SHGFI_SMALLICON)))
        return typeName;
    if (*ownIcon) {
        SHFILEINFOW typeIcon = {};
        SHGetFileInfoW(path, FILE_ATTRIBUTE_NORMAL, &typeIcon, sizeof typeIcon,
                       SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
        info.iIcon = typeIcon.iIcon;
    }
    *icon = info.iIcon;
    std::size_t length = 0;
    if (!NarrowExactly(info.szTypeName, typeName, typeNameSize, &length))
        typeName[0] = 0;
    if (cached && AddExtension(cache, key, info.iIcon, typeName) && FindExtension(cache, key, &cachedIcon, &found))
        return found;
    return typeName;
}

ListingRow* AppendEntry(ListingRows& rows, const FolderListing& listing, std::int32_t kind, RowGroup group, int icon,
                        const EntryName& name)
{
    ListingRow* row = rows.Append(kind, group, icon, {name.name, name.length});
    if (!row || !name.shown)
        return row;
    bool shown = rows.SetShownName(row, reinterpret_cast<const char16_t*>(name.shown));
    if (name.pending && !(shown && listing.pending->Add(static_cast<std::uint32_t>(rows.PoolCount() - 1))))
        rows.SetName(row, "");   // a short name that cannot be settled is not handed out
    return row;
}

// Settles the rows named by a reported short name once the folder's names are known: a short
// name that another entry answers to too is not handed out (Wine's invented short names
// collide; NTFS and FAT keep them unique per folder, so there this takes nothing away). Opens no
// entry: the folder's name index decides.
void SettleShortNames(ListingRows& rows, const FolderListing& listing)
{
    for (std::size_t i = 0; i < listing.pending->Count(); ++i) {
        ListingRow* row = rows.PoolRow((*listing.pending)[i]);
        const char16_t* shown = rows.ShownName(*row);
        wchar_t reported[MAX_PATH];
        char16_t kept[MAX_PATH];
        if (MultiByteToWideChar(CP_ACP, 0, rows.Name(*row), -1, reported, MAX_PATH) > 0 &&
            ShortNameInFolder(listing.shortNames, listing.wideFolder, shown, reinterpret_cast<char16_t*>(reported),
                              kept, MAX_PATH))
            continue;
        rows.SetName(row, "");
        if (row->kind != File)
            continue;
        int icon = 0;   // typed by its own name now, as a file without a short name is
        bool ownIcon = false;
        char unnamedType[UncachedTypeNameSize];
        const char* typeName = TypeOfUnnamedFile(listing, reinterpret_cast<const wchar_t*>(shown), &icon, &ownIcon,
                                                 unnamedType, sizeof unnamedType);
        row->icon = icon;
        row->iconState = ownIcon ? OwnIconUnasked : IconKnown;
        rows.SetTypeName(row, typeName, listModule.extensionCache.typeNamePool, listModule.extensionCache.poolUsed);
    }
}

void AddFileRow(ListingRows& rows, const FolderListing& listing, const WIN32_FIND_DATAW& entry)
{
    EntryName name;
    NameOfEntry(listing, entry, 0, &name);
    std::string_view text(name.name, name.length);
    char identity[RowIdentitySize];
    if (listing.seen &&
        !listing.seen->InsertIfAbsent(
            RowIdentity(name.name, reinterpret_cast<const char16_t*>(name.shown), identity, sizeof identity)))
        return;
    int icon = 0;
    bool ownIcon = false;
    const char* typeName;
    char unnamedType[UncachedTypeNameSize];
    if (name.length) {
        char fullPath[PathBufferSize];
        JoinPath(listing.folder, text, fullPath);   // fits: NameOfEntry saw to it
        typeName = LookupFileType(fullPath, &icon, &ownIcon);
    } else {
        typeName = TypeOfUnnamedFile(listing, entry.cFileName, &icon, &ownIcon, unnamedType, sizeof unnamedType);
    }
    ListingRow* row = AppendEntry(rows, listing, File, FileGroup, icon, name);
    if (!row)
        return;
    row->iconState = ownIcon ? OwnIconUnasked : IconKnown;
    TakeEntryData(rows, row, entry);
    rows.SetTypeName(row, typeName, listModule.extensionCache.typeNamePool, listModule.extensionCache.poolUsed);
}

void Enumerate(ListingRows& rows, const FolderListing& listing, std::string_view searchPattern)
{
    char searchPath[PathBufferSize];
    wchar_t wideSearchPath[PathBufferSize];
    if (!JoinPath(listing.folder, searchPattern, searchPath) ||
        MultiByteToWideChar(CP_ACP, 0, searchPath, -1, wideSearchPath, PathBufferSize) <= 0)
        return;
    WIN32_FIND_DATAW entry;
    FindHandle search(FindFirstFileW(wideSearchPath, &entry));
    if (!search.IsValid())
        return;
    // An enumeration of every entry gives the folder's names as it goes: no second reading.
    const bool feedsIndex = !listing.names->IsComplete() && searchPattern == AllFiles;
    do {
        if (feedsIndex)
            listing.names->Add(entry);
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            EntryName name;
            if (!listing.folders || IsDotEntry(entry.cFileName))
                continue;
            NameOfEntry(listing, entry, 1, &name);
            if (ListingRow* row = AppendEntry(rows, listing, Folder, FolderGroup, listModule.folderIconIndex, name))
                TakeEntryData(rows, row, entry);
        } else if (listing.files) {
            AddFileRow(rows, listing, entry);
        }
    } while (FindNextFileW(search.Get(), &entry));
    if (feedsIndex && GetLastError() == ERROR_NO_MORE_FILES)
        listing.names->Complete();   // else the index reads the folder itself
    SettleShortNames(rows, listing);
    listing.pending->Clear();
}

void ListRoot(ListingRows& rows, const ControlRecord& record)
{
    if (record.flags & NoFolders)
        return;
    DWORD drives = GetLogicalDrives();
    for (int drive = 0; drive < 32; ++drive) {
        if (!(drives & (1u << drive)))
            continue;
        char root[4];
        DriveRootText(drive, root);
        SHFILEINFOA info = {};
        SHGetFileInfoA(root, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
        int icon = info.iIcon;
        info = SHFILEINFOA{};
        SHGetFileInfoA(root, 0, &info, sizeof info, SHGFI_DISPLAYNAME);
        const char* name = info.szDisplayName[0] ? info.szDisplayName : root;
        rows.Append(drive, OtherGroup, icon, {name, strnlen(name, sizeof info.szDisplayName - 1)});
    }
    if (listModule.myDocumentsAvailable && !(record.flags & NoMyDocuments))
        rows.Append(MyDocuments, OtherGroup, listModule.myDocumentsIcon, listModule.myDocumentsName);
}

void ListFolder(ListingRows& rows, const ControlRecord& record)
{
    const char* folder = record.folder;
    if (!(record.flags & NoParentFolder)) {
        bool toDrives = HasOneBackslash(folder, IsSystemLeadByte) ||
            (listModule.myDocumentsAvailable && !(record.flags & NoMyDocuments) &&
             std::strcmp(folder, listModule.myDocumentsPath) == 0);
        rows.Append(toDrives ? ParentToDrives : ParentFolder, ParentGroup, listModule.folderIconIndex, ParentRowName);
    }
    bool wantFolders = !(record.flags & NoFolders);
    bool wantFiles = !(record.flags & NoFiles);
    std::string_view patterns[MaxSubPatterns];
    int patternCount = wantFiles ? SplitPatternList(record.pattern, patterns, MaxSubPatterns, IsSystemLeadByte) : 0;
    FolderNameIndex names;   // fed by an enumeration of every entry, else read when a short name needs it
    PendingRows pending;
    FolderListing listing = {folder, std::strlen(folder), wantFolders, false, nullptr, {},
                             &names, names.Platform(),    &pending};
    WidenAnsi(folder, listing.wideFolder, PathBufferSize);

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

}   // namespace

void PrepareListing()
{
    if (listingPrepared)
        return;
    listingPrepared = true;
    InitExtensionCache(&listModule.extensionCache, ModuleAlloc, ModuleFree);   // without memory: no cache
}

void ReleaseListing()
{
    if (!listingPrepared)
        return;
    ReleaseExtensionCache(&listModule.extensionCache);
    listingPrepared = false;
}

const char* LookupFileType(const char* fullPath, int* icon, bool* ownIcon)
{
    char key[ExtensionKeySize] = {};
    bool cached = MakeExtensionKey(fullPath, key, IsSystemLeadByte);
    *ownIcon = cached && IsPerFileKey(key);
    const char* typeName = nullptr;
    std::int32_t cachedIcon = 0;
    if (cached && FindExtension(&listModule.extensionCache, key, &cachedIcon, &typeName)) {
        *icon = cachedIcon;
        return typeName;
    }
    SHFILEINFOA info = {};
    if (*ownIcon) {
        // Files with icons of their own: the type's name as the file gives it, the type's icon by
        // the extension alone (the file's own icon would be read from the file).
        SHGetFileInfoA(fullPath, 0, &info, sizeof info, SHGFI_TYPENAME);
        SHFILEINFOA typeIcon = {};
        SHGetFileInfoA(fullPath, FILE_ATTRIBUTE_NORMAL, &typeIcon, sizeof typeIcon,
                       SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
        info.iIcon = typeIcon.iIcon;
    } else {
        SHGetFileInfoA(fullPath, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_TYPENAME | SHGFI_SMALLICON);
    }
    *icon = info.iIcon;
    if (cached && AddExtension(&listModule.extensionCache, key, info.iIcon, info.szTypeName) &&
        FindExtension(&listModule.extensionCache, key, &cachedIcon, &typeName))
        return typeName;
    CopyBounded(uncachedTypeName, sizeof uncachedTypeName,
                std::string_view(info.szTypeName, strnlen(info.szTypeName, sizeof info.szTypeName)));
    return uncachedTypeName;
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
    CopyBounded(folder, PathBufferSize, record->folder);
    CopyBounded(pattern, PathBufferSize, record->pattern);
    if (!ApplyListText(text, folder, pattern, IsSystemLeadByte))
        return;   // a part longer than 259 characters: the list stays as it is
    const bool otherFolder = !record->filled || std::strcmp(folder, record->folder) != 0;
    CopyBounded(record->folder, PathBufferSize, folder);
    CopyBounded(record->pattern, PathBufferSize, pattern);

    const std::int32_t number = slot->number;
    HWND list = ListWindowOf(slot);
    const bool hadSelection = SelectedRowCount(list) > 0 || NextListRow(list, -1, LVNI_FOCUSED) >= 0;
    if (record->folder[0])
        WatchFolder(list, record->folder);
    else
        UnwatchFolder(list);

    const ControlRecord* outerFill = activeFill;
    activeFill = record;
    {
        PaintingSuspended painting(list);
        StartDateGeneration();
        ListingRows rows;
        if (ShowsCreatedOrAccessed(*record))
            rows.KeepCreatedAndAccessed();
        if (record->folder[0])
            ListFolder(rows, *record);
        else
            ListRoot(rows, *record);
        if (rows.BuildOrder()) {
            if (record->sortDirection != 0)
                OrderListingRows(rows, *record, listModule.extensionCache.typeNamePool, WidenAnsi);
            rows.ShrinkToFit();
        }
        // The list view drops its selection and focus (Wine's comctl32: without notices, checked
        // by tests/scripts/filelist_listview_facts.lua; elsewhere a notice may reach the page, whose
        // script may end the list), then asks for the new rows' texts as it paints them. Without
        // memory for the order the list is empty.
        SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
        if ((slot = FileListSlot(number)) != nullptr) {
            record->rows->Swap(rows);   // the earlier rows go with `rows`
            record->filled = true;
            record->widestLabel = 0;
            ForgetIconRequests(slot);   // the rows they named are gone
            // The small icon and list views size their items by the widest label again.
            DWORD view = static_cast<DWORD>(GetWindowLongPtrA(list, GWL_STYLE)) & LVS_TYPEMASK;
            if (view == LVS_SMALLICON || view == LVS_LIST) {
                MeasureWidestLabel(slot);
                record->widestLabelOnly = true;
            }
            SendMessageA(list, LVM_SETITEMCOUNT, record->rows->Count(), 0);
            if ((slot = FileListSlot(number)) != nullptr)
                record->widestLabelOnly = false;
        }
    }
    activeFill = outerFill;
    if (!(slot = FileListSlot(number)))
        return;
    if (otherFolder)
        NoteListChange(slot, FolderChange);
    if (hadSelection && !record->restoringView)   // a refresh decides for itself
        NoteListChange(slot, SelectionChange);
}
