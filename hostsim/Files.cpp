// Host.TempDir, Host.MakeDir, Host.WriteFile, Host.MakeFiles and the other fixture helpers.
// Helpers that change the disk raise a Lua error naming the path and the Win32 error when
// they fail, so that a broken fixture cannot pass for a plugin fault.
#include "hostsim/Files.h"
#include "hostsim/WideNames.h"
#include "hostsim/Paths.h"
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr char TempRoot[] = "C:\\tovel-tests\\";
constexpr LONGLONG FilledSizeLimit = 1 << 20;   // larger files are extended without writing (sparse)

std::string defaultTempName = "hostsim";
std::vector<std::string> tempDirs;   // made in this run

bool IsFolder(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Deletes a file or a folder with everything in it (names in any language included).
bool RemoveTreeAt(const std::string& path)
{
    int units = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    if (units <= 0)
        return false;
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &wide[0], units);
    wide.resize(wide.size() - 1);
    return RemoveTreeWide(wide);
}

bool WriteSizedFile(const char* path, LONGLONG size, int fill, DWORD& error)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return false;
    }
    bool ok = true;
    if (size > FilledSizeLimit) {
        LARGE_INTEGER end;
        end.QuadPart = size;
        ok = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    } else if (size > 0) {
        std::string bytes(static_cast<std::size_t>(size), static_cast<char>(fill));
        DWORD written = 0;
        ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size();
    }
    error = ok ? 0 : GetLastError();
    CloseHandle(file);
    return ok;
}

// Makes the fresh folder; on failure the message goes to failure and the result is false.
bool MakeTempDir(const char* name, char* folder, std::size_t folderBytes, char* failure, std::size_t failureBytes)
{
    std::string path = std::string(TempRoot) + name + "-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(TempRoot, nullptr);
    RemoveTreeAt(path);
    if (!CreateDirectoryA(path.c_str(), nullptr) || path.size() + 2 > folderBytes) {
        snprintf(failure, failureBytes, "Host.TempDir: %s: error %d", path.c_str(), static_cast<int>(GetLastError()));
        return false;
    }
    snprintf(folder, folderBytes, "%s\\", path.c_str());
    if (std::find(tempDirs.begin(), tempDirs.end(), path) == tempDirs.end())
        tempDirs.push_back(path);
    return true;
}

int HostTempDir(lua_State* L)
{
    const char* name = luaL_optstring(L, 1, defaultTempName.c_str());
    char folder[MAX_PATH * 2];
    char failure[MAX_PATH * 3];
    if (!MakeTempDir(name, folder, sizeof folder, failure, sizeof failure))
        return luaL_error(L, "%s", failure);
    lua_pushstring(L, folder);
    return 1;
}

int HostMakeDir(lua_State* L)
{
    const char* path = luaL_checkstring(L, 1);
    if (!CreateDirectoryA(path, nullptr)) {
        DWORD error = GetLastError();
        if (!(error == ERROR_ALREADY_EXISTS && IsFolder(GetFileAttributesA(path))))
            return RaiseFileError(L, "MakeDir", path, error);
    }
    lua_pushboolean(L, 1);
    return 1;
}

int HostWriteFile(lua_State* L)
{
    const char* path = luaL_checkstring(L, 1);
    lua_Number size = luaL_optnumber(L, 2, 0);
    int fill = luaL_optint(L, 3, 'x');
    DWORD error = 0;
    if (size < 0 || !WriteSizedFile(path, static_cast<LONGLONG>(size), fill, error))
        return RaiseFileError(L, "WriteFile", path, error);
    lua_pushboolean(L, 1);
    return 1;
}

int HostWriteText(lua_State* L)
{
    const char* path = luaL_checkstring(L, 1);
    std::size_t length = 0;
    const char* text = luaL_checklstring(L, 2, &length);
    HANDLE file =
        CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    bool ok = file != INVALID_HANDLE_VALUE && ::WriteFile(file, text, static_cast<DWORD>(length), &written, nullptr) &&
        written == length;
    DWORD error = ok ? 0 : GetLastError();
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (!ok)
        return RaiseFileError(L, "WriteText", path, error);
    lua_pushboolean(L, 1);
    return 1;
}

int HostSetAttributes(lua_State* L)
{
    const char* path = luaL_checkstring(L, 1);
    DWORD attributes = static_cast<DWORD>(luaL_checknumber(L, 2));
    if (!SetFileAttributesA(path, attributes))
        return RaiseFileError(L, "SetAttributes", path, GetLastError());
    lua_pushboolean(L, 1);
    return 1;
}

int HostGetAttributes(lua_State* L)
{
    DWORD attributes = GetFileAttributesA(luaL_checkstring(L, 1));
    if (attributes == INVALID_FILE_ATTRIBUTES)
        lua_pushnil(L);
    else
        lua_pushnumber(L, attributes);
    return 1;
}

int HostExists(lua_State* L)
{
    lua_pushboolean(L, GetFileAttributesA(luaL_checkstring(L, 1)) != INVALID_FILE_ATTRIBUTES);
    return 1;
}

int HostRemove(lua_State* L)
{
    const char* path = luaL_checkstring(L, 1);
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesA(path, attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    bool ok = IsFolder(attributes) ? RemoveDirectoryA(path) : DeleteFileA(path);
    if (!ok)
        return RaiseFileError(L, "Remove", path, GetLastError());
    lua_pushboolean(L, 1);
    return 1;
}

int HostRemoveTree(lua_State* L)
{
    lua_pushboolean(L, RemoveTreeAt(luaL_checkstring(L, 1)));
    return 1;
}

int HostRename(lua_State* L)
{
    const char* from = luaL_checkstring(L, 1);
    const char* to = luaL_checkstring(L, 2);
    if (!MoveFileA(from, to))
        return RaiseFileError(L, "Rename", from, GetLastError());
    lua_pushboolean(L, 1);
    return 1;
}

// Host.ListDir(folder) -> the names in the folder (without "." and ".."), sorted byte-wise.
int HostListDir(lua_State* L)
{
    std::string pattern = luaL_checkstring(L, 1);
    if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/')
        pattern += '\\';
    pattern += '*';
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name != "." && name != "..")
                names.push_back(name);
        } while (FindNextFileA(search, &found));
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

std::string CaseVariant(const std::string& text, int variant)
{
    std::string result = text;
    for (char& c : result) {
        if (variant == 1 && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (variant == 2 && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

// The folder in the form that creates files fast under Wine (\\?\unix\...), or as given.
std::string FastFolderPrefix(std::string folder)
{
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    std::string unixPath = UnixPathOf(folder.c_str());
    if (unixPath.empty())
        return folder + "\\";
    std::string prefix = "\\\\?\\unix";
    for (char c : unixPath)
        prefix += c == '/' ? '\\' : c;
    return prefix + "\\";
}

struct FileBatch {
    const char* folder;
    int count;
    const char* prefix;
    LONGLONG size;
    const char* extensions[64];
    int extensionCount;
};

bool MakeFileBatch(const FileBatch& batch, char* failure, std::size_t failureBytes)
{
    std::string base = FastFolderPrefix(batch.folder);
    int width = static_cast<int>(std::to_string(batch.count > 0 ? batch.count : 1).size());
    for (int i = 0; i < batch.count; ++i) {
        std::string number = std::to_string(i + 1);
        std::string name = CaseVariant(batch.prefix, i % 3) + std::string(width - number.size(), '0') + number;
        std::string extension = batch.extensionCount ? batch.extensions[i % batch.extensionCount] : "txt";
        if (!extension.empty() && extension[0] == '.')
            extension.erase(0, 1);
        if (!extension.empty())
            name += "." + CaseVariant(extension, (i / (batch.extensionCount ? batch.extensionCount : 1)) % 2);
        DWORD error = 0;
        if (!WriteSizedFile((base + name).c_str(), batch.size, 'x', error)) {
            snprintf(failure, failureBytes, "Host.MakeFiles: %s%s: error %d", batch.folder, name.c_str(),
                     static_cast<int>(error));
            return false;
        }
    }
    return true;
}

int HostMakeFiles(lua_State* L)
{
    FileBatch batch = {};
    batch.folder = luaL_checkstring(L, 1);
    batch.count = luaL_checkint(L, 2);
    batch.prefix = luaL_optstring(L, 3, "File");
    batch.size = static_cast<LONGLONG>(luaL_optnumber(L, 5, 0));
    if (lua_istable(L, 4))
        for (; batch.extensionCount < 64 && batch.extensionCount < static_cast<int>(lua_objlen(L, 4));
             ++batch.extensionCount) {
            lua_rawgeti(L, 4, batch.extensionCount + 1);
            // a string stays alive in the table after the pop
            const char* extension = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "";
            batch.extensions[batch.extensionCount] = extension;
            lua_pop(L, 1);
        }
    char failure[MAX_PATH * 3];
    if (!MakeFileBatch(batch, failure, sizeof failure))
        return luaL_error(L, "%s", failure);
    lua_pushnumber(L, batch.count);
    return 1;
}

}   // namespace

int RaiseFileError(lua_State* L, const char* helper, const char* path, DWORD error)
{
    return luaL_error(L, "Host.%s: %s: error %d", helper, path, static_cast<int>(error));
}

void SetDefaultTempName(const char* name)
{
    defaultTempName = name;
}

void RemoveTempDirs()
{
    char keep[8];
    if (GetEnvironmentVariableA("TOVEL_KEEP_TEMP", keep, sizeof keep) == 0)
        for (const std::string& folder : tempDirs)
            RemoveTreeAt(folder);
    tempDirs.clear();
}

void RegisterFileFunctions(lua_State* L)
{
    static const luaL_Reg functions[] = {{"TempDir", HostTempDir},
                                         {"MakeDir", HostMakeDir},
                                         {"WriteFile", HostWriteFile},
                                         {"WriteText", HostWriteText},
                                         {"SetAttributes", HostSetAttributes},
                                         {"GetAttributes", HostGetAttributes},
                                         {"Exists", HostExists},
                                         {"Remove", HostRemove},
                                         {"RemoveTree", HostRemoveTree},
                                         {"Rename", HostRename},
                                         {"MakeFiles", HostMakeFiles},
                                         {"ListDir", HostListDir},
                                         {nullptr, nullptr}};
    AddFunctions(L, functions);
}
