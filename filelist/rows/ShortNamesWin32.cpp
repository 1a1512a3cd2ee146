// The platform side of the short-name checks. UI thread (the folder index) or any thread.
#include "filelist/rows/ShortNamesWin32.h"
#include <windows.h>
#include "winlib/HandlesWin32.h"

namespace {

bool ShortPath(void*, const char16_t* longPath, char16_t* out, std::size_t outCount)
{
    // A volume without short names (NTFS data volumes since Windows 8, ReFS, exFAT) answers
    // with the long path itself.
    DWORD length = GetShortPathNameW(reinterpret_cast<const wchar_t*>(longPath), reinterpret_cast<wchar_t*>(out),
                                     static_cast<DWORD>(outCount));
    return length > 0 && length < outCount;
}

bool Identify(const char16_t* path, BY_HANDLE_FILE_INFORMATION* info)
{
    // Attributes only, shared every way, folders too: opening it disturbs no other program.
    using FileHandle = UniqueHandle<InvalidIsEmpty<CloseHandle>>;
    FileHandle file(CreateFileW(reinterpret_cast<const wchar_t*>(path), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return file.IsValid() && GetFileInformationByHandle(file.Get(), info);
}

// Wine: a short form it invents may open another entry than the long name (its short names
// are a hash and collide), so the identity is compared, not only the name.
bool SameEntry(void*, const char16_t* a, const char16_t* b)
{
    BY_HANDLE_FILE_INFORMATION first, second;
    return Identify(a, &first) && Identify(b, &second) && first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
        first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

const ShortNamePlatform platform = {ShortPath, SameEntry, nullptr, nullptr};

// name in upper case (as the file system compares names), as the bytes of its UTF-16 units.
std::string_view NameKey(std::u16string_view name, wchar_t* scratch, std::size_t scratchCount)
{
    std::size_t length = name.size() < scratchCount ? name.size() : scratchCount - 1;
    for (std::size_t i = 0; i < length; ++i)
        scratch[i] = static_cast<wchar_t>(name[i]);
    CharUpperBuffW(scratch, static_cast<DWORD>(length));
    return std::string_view(reinterpret_cast<const char*>(scratch), length * sizeof(wchar_t));
}

}   // namespace

const ShortNamePlatform& FileSystemShortNames()
{
    return platform;
}

ShortNamePlatform FolderNameIndex::Platform()
{
    ShortNamePlatform indexed = platform;
    indexed.context = this;
    indexed.namesOneEntry = NamesOneEntry;
    return indexed;
}

void FolderNameIndex::Read(const char16_t* folderLongPath)
{
    read = true;
    wchar_t search[EntryPathSize + 2];
    int length = lstrlenW(reinterpret_cast<const wchar_t*>(folderLongPath));
    if (length + 2 > static_cast<int>(EntryPathSize))
        return;
    lstrcpyW(search, reinterpret_cast<const wchar_t*>(folderLongPath));
    lstrcatW(search, L"*");
    WIN32_FIND_DATAW entry;
    FindHandle found(FindFirstFileW(search, &entry));
    if (!found.IsValid())
        return;
    wchar_t longScratch[MAX_PATH];
    wchar_t shortScratch[MAX_PATH];
    do {
        std::string_view longKey = NameKey(reinterpret_cast<const char16_t*>(entry.cFileName), longScratch, MAX_PATH);
        Count(longKey);
        if (entry.cAlternateFileName[0]) {
            std::string_view shortKey =
                NameKey(reinterpret_cast<const char16_t*>(entry.cAlternateFileName), shortScratch, MAX_PATH);
            if (shortKey != longKey)   // a short name that is the long name is one name
                Count(shortKey);
        }
    } while (FindNextFileW(found.Get(), &entry));
}

void FolderNameIndex::Count(std::string_view key)
{
    if (!once.InsertIfAbsent(key))
        again.InsertIfAbsent(key);
}

bool FolderNameIndex::NamesOneEntry(void* context, const char16_t* folderLongPath, std::u16string_view name)
{
    auto* index = static_cast<FolderNameIndex*>(context);
    if (!index->read)
        index->Read(folderLongPath);
    wchar_t scratch[MAX_PATH];
    std::string_view key = NameKey(name, scratch, MAX_PATH);
    return index->once.Contains(key) && !index->again.Contains(key);
}
