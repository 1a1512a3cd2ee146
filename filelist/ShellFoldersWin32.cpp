// The documents folder's path, small system icon and display name, from its item list, its
// shell path or the folder itself, whichever answers first. UI thread (COM initialised).
#include "filelist/ShellFoldersWin32.h"
#include <windows.h>
#include <shlobj.h>
#include <cstring>
#include "winlib/BoundedText.h"

namespace {

constexpr char MyDocumentsShellPath[] = "::{450d8fba-ad25-11d0-98a8-0800361b1103}";

bool Query(LPCSTR source, UINT what, SHFILEINFOA* info)
{
    *info = SHFILEINFOA{};
    return SHGetFileInfoA(source, 0, info, sizeof *info, what) != 0;
}

// The item list first, then the shell path, then the folder's own path.
bool DocumentsInfo(LPCITEMIDLIST items, const char* path, UINT what, SHFILEINFOA* info)
{
    return Query(reinterpret_cast<LPCSTR>(items), what | SHGFI_PIDL, info) || Query(MyDocumentsShellPath, what, info) ||
        (path[0] && Query(path, what, info));
}

}   // namespace

void LookUpDocumentsFolder(DocumentsFolder* found)
{
    *found = DocumentsFolder{};
    LPITEMIDLIST items = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_PERSONAL, &items)) || !items)
        return;
    char path[MAX_PATH] = "";
    found->available = SHGetPathFromIDListA(items, path) != FALSE;
    CopyBounded(found->path, sizeof found->path, path);
    if (found->available) {
        SHFILEINFOA info;
        found->haveIcon = DocumentsInfo(items, found->path, SHGFI_SYSICONINDEX | SHGFI_SMALLICON, &info);
        if (found->haveIcon)
            found->icon = info.iIcon;
        if (DocumentsInfo(items, found->path, SHGFI_DISPLAYNAME, &info) && info.szDisplayName[0]) {
            CopyBounded(found->name, sizeof found->name, info.szDisplayName);
        }
        found->available = found->haveIcon && found->name[0];
    }
    CoTaskMemFree(items);
}
