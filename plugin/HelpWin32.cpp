// Help display: the one help page "<folder>\Tovelgrid.html", opened with the program the
// system associates with it. Runs on the caller's thread.
#include <windows.h>
#include <shellapi.h>
#include <cstring>
#include "plugin/HelpWin32.h"
#include "plugin/PluginInfo.h"

namespace {
constexpr std::size_t PathBufferSize = MAX_PATH;   // 259 characters and the NUL
constexpr std::int64_t NotFound = -1;
constexpr std::int64_t FolderOrDrive = -2;

// Appends text to the NUL-terminated out; false (out unchanged) when it does not fit.
bool AppendBounded(char* out, std::size_t outSize, const char* text)
{
    std::size_t used = std::strlen(out);
    std::size_t length = std::strlen(text);
    if (used + length >= outSize)
        return false;
    std::memcpy(out + used, text, length + 1);
    return true;
}

int ShowHelp(const char* folder)
{
    char helpPath[PathBufferSize] = "";
    // A path too long for the buffer cannot name an existing page: treated as missing.
    if (!AppendBounded(helpPath, sizeof helpPath, folder ? folder : "") ||
        !AppendBounded(helpPath, sizeof helpPath, "\\") ||
        !AppendBounded(helpPath, sizeof helpPath, PluginName) ||
        !AppendBounded(helpPath, sizeof helpPath, ".html"))
        return 0;
    if (FileSizeOrKind(helpPath) == NotFound)
        return 0;
    ShellExecuteA(nullptr, "open", helpPath, "", "", SW_SHOWNORMAL);   // a failure is not reported
    return 1;
}
}

std::int64_t FileSizeOrKind(const char* path)
{
    if (!path || !path[0])
        return NotFound;
    char copy[PathBufferSize + 1];   // at most 260 characters of the path
    std::size_t length = strnlen(path, PathBufferSize);
    std::memcpy(copy, path, length);
    copy[length] = '\0';

    if ((length == 2 || length == 3) && copy[1] == ':') {
        if (length == 2) {
            copy[2] = '\\';
            copy[3] = '\0';
        }
        return GetDriveTypeA(copy) > DRIVE_NO_ROOT_DIR ? FolderOrDrive : NotFound;
    }

    while (length > 0 && copy[length - 1] == '\\')
        copy[--length] = '\0';

    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(copy, &found);
    if (search == INVALID_HANDLE_VALUE) {
        if (copy[0] == '\\' && copy[1] == '\\') {   // a network path: a share root is not found
            DWORD attributes = GetFileAttributesA(copy);
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                return FolderOrDrive;
        }
        return NotFound;
    }
    FindClose(search);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return FolderOrDrive;
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow);
}

extern "C" int __cdecl velPlg_ShowHelpForAction(const char*, const char* folder) noexcept
{
    return ShowHelp(folder);
}

extern "C" int __cdecl velPlg_ShowHelpForPlugin(const char* folder) noexcept { return ShowHelp(folder); }
