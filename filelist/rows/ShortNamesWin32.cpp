// The platform side of the short-name checks. Any thread.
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

const ShortNamePlatform platform = {ShortPath, SameEntry, nullptr};

}   // namespace

const ShortNamePlatform& FileSystemShortNames()
{
    return platform;
}
