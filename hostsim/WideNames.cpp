// Host.WriteFileW, Host.MakeDirW, Host.ListDirW, Host.RowText: texts cross the Lua side as
// UTF-8 and the platform side as UTF-16, so a script can use names the ANSI code page cannot
// spell. Paths of 260 characters or more are used in their long (\\?\) form.
#include "hostsim/WideNames.h"
#include "hostsim/Files.h"
#include "hostsim/Objects.h"
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <vector>

namespace {

std::string ToUtf8(const wchar_t* text)
{
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(bytes > 0 ? static_cast<std::size_t>(bytes) : 1, '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, &narrow[0], bytes, nullptr, nullptr);
    narrow.resize(narrow.size() - 1);
    return narrow;
}

std::wstring LongForm(const std::wstring& path)
{
    if (path.size() < MAX_PATH || path.compare(0, 4, L"\\\\?\\") == 0)
        return path;
    return L"\\\\?\\" + path;
}

// Host.WriteFileW(path, size) -> true: a file of size bytes of "x".
int HostWriteFileW(lua_State* L)
{
    const char* path = luaL_checkstring(L, 1);
    auto size = static_cast<DWORD>(luaL_optnumber(L, 2, 0));
    HANDLE file = CreateFileW(LongForm(FromUtf8(path)).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return RaiseFileError(L, "WriteFileW", path, GetLastError());
    std::vector<char> bytes(size, 'x');
    DWORD written = 0;
    BOOL ok = size == 0 || WriteFile(file, bytes.data(), size, &written, nullptr);
    DWORD error = GetLastError();
    CloseHandle(file);
    if (!ok)
        return RaiseFileError(L, "WriteFileW", path, error);
    lua_pushboolean(L, 1);
    return 1;
}

// Host.MakeDirW(path) -> true (an existing folder is fine).
int HostMakeDirW(lua_State* L)
{
    const char* path = luaL_checkstring(L, 1);
    std::wstring wide = LongForm(FromUtf8(path));
    if (!CreateDirectoryW(wide.c_str(), nullptr)) {
        DWORD error = GetLastError();
        DWORD attributes = GetFileAttributesW(wide.c_str());
        if (error != ERROR_ALREADY_EXISTS || attributes == INVALID_FILE_ATTRIBUTES ||
            !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return RaiseFileError(L, "MakeDirW", path, error);
    }
    lua_pushboolean(L, 1);
    return 1;
}

// Host.ListDirW(path) -> the sorted UTF-8 names in the folder ("." and ".." left out).
int HostListDirW(lua_State* L)
{
    std::wstring folder = FromUtf8(luaL_checkstring(L, 1));
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(LongForm(folder + L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (lstrcmpW(found.cFileName, L".") != 0 && lstrcmpW(found.cFileName, L"..") != 0)
                names.push_back(ToUtf8(found.cFileName));
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    std::sort(names.begin(), names.end());
    lua_createtable(L, static_cast<int>(names.size()), 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
        lua_pushstring(L, names[i].c_str());
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// Host.RowText(name, row [, column]) -> the cell's text as the list view gives it in wide form,
// as UTF-8 (column 0 by default).
int HostRowText(lua_State* L)
{
    HWND list = CheckListView(L, 1);
    int row = luaL_checkint(L, 2);
    int column = luaL_optint(L, 3, 0);
    wchar_t text[1024] = L"";
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text / sizeof *text;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    text[sizeof text / sizeof *text - 1] = L'\0';
    lua_pushstring(L, ToUtf8(text).c_str());
    return 1;
}

}   // namespace

std::wstring FromUtf8(const char* text)
{
    int units = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(units > 0 ? static_cast<std::size_t>(units) : 1, L'\0');
    if (units > 0)
        MultiByteToWideChar(CP_UTF8, 0, text, -1, &wide[0], units);
    wide.resize(wide.size() - 1);
    return wide;
}

bool RemoveTreeWide(const std::wstring& path)
{
    std::wstring target = LongForm(path);
    DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return DeleteFileW(target.c_str()) != 0;
    std::wstring folder = path;
    if (folder.back() != L'\\' && folder.back() != L'/')
        folder += L'\\';
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(LongForm(folder + L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (lstrcmpW(found.cFileName, L".") != 0 && lstrcmpW(found.cFileName, L"..") != 0)
                RemoveTreeWide(folder + found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    return RemoveDirectoryW(target.c_str()) != 0;
}

void RegisterWideNameFunctions(lua_State* L)
{
    const luaL_Reg functions[] = {{"WriteFileW", HostWriteFileW},
                                  {"MakeDirW", HostMakeDirW},
                                  {"ListDirW", HostListDirW},
                                  {"RowText", HostRowText},
                                  {nullptr, nullptr}};
    AddFunctions(L, functions);
}
