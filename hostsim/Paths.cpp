// Path helpers: Wine's own conversion functions are looked up in kernel32 at run time, so the
// simulator also runs on Windows (then nothing is converted).
#include "hostsim/Paths.h"
#include "hostsim/LuaHelpers.h"
#include <vector>

namespace {

using UnixNameFunction = char*(CDECL*)(const WCHAR*);
using DosNameFunction = WCHAR*(CDECL*)(const char*);

HMODULE Kernel32()
{
    return GetModuleHandleA("kernel32.dll");
}

}   // namespace

std::string UnixPathOf(const char* windowsPath)
{
    auto toUnix = ExportOf<UnixNameFunction>(Kernel32(), "wine_get_unix_file_name");
    if (!toUnix)
        return "";
    int wideLength = MultiByteToWideChar(CP_ACP, 0, windowsPath, -1, nullptr, 0);
    if (wideLength <= 0)
        return "";
    std::vector<WCHAR> wide(static_cast<std::size_t>(wideLength));
    MultiByteToWideChar(CP_ACP, 0, windowsPath, -1, wide.data(), wideLength);
    char* unixPath = toUnix(wide.data());
    if (!unixPath)
        return "";
    std::string result = unixPath;
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
}

std::string WindowsPathOf(const char* path)
{
    if (path[0] != '/')
        return path;
    auto toDos = ExportOf<DosNameFunction>(Kernel32(), "wine_get_dos_file_name");
    if (!toDos)
        return path;
    WCHAR* dosPath = toDos(path);
    if (!dosPath)
        return path;
    char text[MAX_PATH * 4] = "";
    WideCharToMultiByte(CP_ACP, 0, dosPath, -1, text, sizeof text, nullptr, nullptr);
    HeapFree(GetProcessHeap(), 0, dosPath);
    return text[0] ? std::string(text) : std::string(path);
}

std::string FolderOf(const std::string& path)
{
    std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string(".") : path.substr(0, cut);
}

std::string BaseNameOf(const std::string& path)
{
    std::size_t cut = path.find_last_of("\\/");
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}
