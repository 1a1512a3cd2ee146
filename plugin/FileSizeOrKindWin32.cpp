// The file probe used by the help display: one FindFirstFileA on a bounded copy of the path.
#include <windows.h>
#include <cstring>
#include "plugin/FileSizeOrKindWin32.h"
#include "winlib/AnsiTextWin32.h"
#include "winlib/BoundedText.h"

namespace {
constexpr std::size_t ProbeLength = MAX_PATH;   // characters of the path that are looked at
}

std::int64_t FileSizeOrKind(const char* path)
{
    if (!path || !path[0])
        return PathNotFound;
    char copy[ProbeLength + 2];   // the copy, a backslash for a bare drive, the NUL
    std::size_t length = CopyBounded(copy, ProbeLength + 1, std::string_view(path, strnlen(path, ProbeLength)));

    if ((length == 2 || length == 3) && copy[1] == ':') {   // a drive root
        if (length == 2) {
            copy[2] = '\\';
            copy[3] = '\0';
        }
        return GetDriveTypeA(copy) > DRIVE_NO_ROOT_DIR ? PathIsFolderOrDrive : PathNotFound;
    }

    while (length > 0 && EndsWithBackslash(copy, IsSystemLeadByte))   // a trail byte 0x5C stays
        copy[--length] = '\0';

    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(copy, &found);
    if (search == INVALID_HANDLE_VALUE) {
        if (copy[0] == '\\' && copy[1] == '\\') {   // a share root is not found by a search
            DWORD attributes = GetFileAttributesA(copy);
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                return PathIsFolderOrDrive;
        }
        return PathNotFound;
    }
    FindClose(search);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return PathIsFolderOrDrive;
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow);
}
