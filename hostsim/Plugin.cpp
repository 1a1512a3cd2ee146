// Loading and unloading the plugin, its information exports (text-return protocol), plain
// exports by name, its export directory, and the process's open handles (to check that an
// unload gives back all it took). User-interface thread only.
#include "hostsim/Plugin.h"
#include <winternl.h>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using TextExport = int(__cdecl*)(char* buffer, int* size);
using PlainExport = int(__cdecl*)(const char* first, const char* second);
using RegisterExport = int(__cdecl*)(lua_State* L);

constexpr int GuardBytes = 64;   // checked behind the caller's buffer for stray writes
constexpr unsigned char GuardByte = 0xCC;

HMODULE pluginModule;
std::string pluginPath;
lua_State* scriptState;

struct PluginTexts {
    std::string name, version, author, luaVersion, actionXml;
};
PluginTexts texts;

// The host's side of the text-return protocol: ask for the length, then fetch the text.
bool ReadPluginText(const char* exportName, std::string& text)
{
    auto function = ExportOf<TextExport>(pluginModule, exportName);
    if (!function)
        return false;
    int size = 0;
    if (function(nullptr, &size) != -1 || size <= 0) {
        std::fprintf(stderr, "hostsim: %s: the length query did not answer -1 with a length (size %d)\n", exportName,
                     size);
        return false;
    }
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '\0');
    int length = size;
    int result = function(buffer.data(), &length);
    if (result != size) {
        std::fprintf(stderr, "hostsim: %s: returned %d for a text of %d bytes\n", exportName, result, size);
        return false;
    }
    text.assign(buffer.data(), static_cast<std::size_t>(size));
    return true;
}

void ReadPluginTexts()
{
    texts = PluginTexts();
    ReadPluginText("velPlg_GetPluginName", texts.name);
    ReadPluginText("velPlg_GetPluginVersion", texts.version);
    ReadPluginText("velPlg_GetAuthorInfo", texts.author);
    ReadPluginText("velPlg_GetLuaVersion", texts.luaVersion);
    ReadPluginText("velPlg_GetPluginActionXML", texts.actionXml);
}

int CallRegisterActions(lua_State* L)
{
    auto registerActions = reinterpret_cast<RegisterExport>(lua_touserdata(L, 1));
    bool own = lua_toboolean(L, 2) != 0;
    lua_pushnumber(L, registerActions(scriptState && !own ? scriptState : L));
    return 1;
}

HMODULE CheckModule(lua_State* L)
{
    if (!pluginModule)
        luaL_error(L, "the plugin is not loaded");
    return pluginModule;
}

template <typename Function> Function CheckExport(lua_State* L, const char* name)
{
    auto function = ExportOf<Function>(CheckModule(L), name);
    if (!function)
        luaL_error(L, "the plugin has no export '%s'", name);
    return function;
}

int HostPluginPath(lua_State* L)
{
    lua_pushstring(L, pluginPath.c_str());
    return 1;
}

int HostPluginInfo(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    int size = luaL_checkint(L, 2);
    int bufferBytes = luaL_optint(L, 3, size >= 0 ? size + 1 : 1);
    auto function = CheckExport<TextExport>(L, name);
    luaL_argcheck(L, bufferBytes >= 0 && bufferBytes <= (1 << 24), 3, "buffer size out of range");
    std::vector<unsigned char> buffer(static_cast<std::size_t>(bufferBytes) + GuardBytes, GuardByte);
    int sizeAfter = size;
    int result = function(bufferBytes ? reinterpret_cast<char*>(buffer.data()) : nullptr, &sizeAfter);
    std::size_t firstUntouched = result >= 0 ? static_cast<std::size_t>(result) + 1 : 0;
    bool untouched = true;
    for (std::size_t i = firstUntouched; i < buffer.size(); ++i)
        untouched = untouched && buffer[i] == GuardByte;
    std::size_t textLength = 0;
    if (result >= 0 && bufferBytes > 0)
        while (textLength < buffer.size() && buffer[textLength] != '\0')
            ++textLength;
    lua_pushnumber(L, result);
    lua_pushnumber(L, sizeAfter);
    lua_pushlstring(L, reinterpret_cast<const char*>(buffer.data()), textLength);
    lua_pushboolean(L, untouched);
    return 4;
}

int HostPluginTexts(lua_State* L)
{
    CheckModule(L);
    lua_createtable(L, 0, 5);
    SetStringField(L, "name", texts.name.c_str());
    SetStringField(L, "version", texts.version.c_str());
    SetStringField(L, "author", texts.author.c_str());
    SetStringField(L, "lua", texts.luaVersion.c_str());
    SetStringField(L, "xml", texts.actionXml.c_str());
    return 1;
}

int HostPluginCall(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    const char* first = luaL_optstring(L, 2, nullptr);
    const char* second = luaL_optstring(L, 3, nullptr);
    auto function = CheckExport<PlainExport>(L, name);
    lua_pushnumber(L, function(first, second));   // cdecl: extra arguments are harmless
    return 1;
}

int HostRegisterActions(lua_State* L)
{
    auto registerActions = CheckExport<RegisterExport>(L, "velPlg_Action_RegisterActions");
    lua_pushnumber(L, registerActions(scriptState ? scriptState : L));
    return 1;
}

int HostFreePlugin(lua_State* L)
{
    bool wasLoaded = pluginModule != nullptr;
    FreePluginModule();
    lua_pushnil(L);
    lua_setglobal(L, "Tovelgrid");   // its functions are gone with the module
    lua_pushboolean(L, wasLoaded);
    return 1;
}

int HostLoadPlugin(lua_State* L)
{
    std::string path = luaL_optstring(L, 1, pluginPath.c_str());
    bool bare = lua_toboolean(L, 2) != 0;
    std::string failure;
    FreePluginModule();
    if (!LoadPluginModule(path, failure, !bare)) {
        std::fprintf(stderr, "hostsim: %s\n", failure.c_str());
        lua_pushboolean(L, 0);
        return 1;
    }
    lua_pushboolean(L, bare || RegisterPluginActions(scriptState ? scriptState : L));
    return 1;
}

// Host.HeapCount() -> the process's heaps (GetProcessHeaps): the module makes one at start-up.
int HostHeapCount(lua_State* L)
{
    lua_pushnumber(L, GetProcessHeaps(0, nullptr));
    return 1;
}

// Names from the export directory of the loaded image.
std::vector<std::string> ExportNames(HMODULE module)
{
    std::vector<std::string> names;
    auto* base = reinterpret_cast<const unsigned char*>(module);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (!directory.VirtualAddress)
        return names;
    auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
    auto* nameOffsets = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        names.emplace_back(reinterpret_cast<const char*>(base + nameOffsets[i]));
    return names;
}

int HostExports(lua_State* L)
{
    std::vector<std::string> names = ExportNames(CheckModule(L));
    lua_createtable(L, static_cast<int>(names.size()), 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
        lua_pushstring(L, names[i].c_str());
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// The handle values the process has open. GetProcessHandleCount answers 0 under Wine, so every
// value is probed; the table hands out the lowest free slot, so a long run of misses is its end.
std::vector<HANDLE> OpenHandles()
{
    constexpr std::uintptr_t Step = 4;
    constexpr std::uintptr_t MissesAtEnd = 4096;
    std::vector<HANDLE> handles;
    std::uintptr_t misses = 0;
    for (std::uintptr_t value = Step; misses < MissesAtEnd; value += Step) {
        DWORD flags;
        auto handle = reinterpret_cast<HANDLE>(value);
        if (GetHandleInformation(handle, &flags)) {
            handles.push_back(handle);
            misses = 0;
        } else {
            ++misses;
        }
    }
    return handles;
}

// The object type of a handle ("Event", "Semaphore", ...), "?" when the system does not say.
std::string HandleType(HANDLE handle)
{
    using QueryObject = NTSTATUS(NTAPI*)(HANDLE, OBJECT_INFORMATION_CLASS, PVOID, ULONG, PULONG);
    static auto query = ExportOf<QueryObject>(GetModuleHandleA("ntdll.dll"), "NtQueryObject");
    alignas(8) unsigned char buffer[1024];
    ULONG length = 0;
    if (!query || query(handle, ObjectTypeInformation, buffer, sizeof buffer, &length) < 0)
        return "?";
    const auto* info = reinterpret_cast<const PUBLIC_OBJECT_TYPE_INFORMATION*>(buffer);
    std::string type;
    for (USHORT i = 0; i < info->TypeName.Length / sizeof(WCHAR); ++i)
        type += static_cast<char>(info->TypeName.Buffer[i] < 128 ? info->TypeName.Buffer[i] : '?');
    return type;
}

int HostHandles(lua_State* L)
{
    std::vector<HANDLE> handles = OpenHandles();
    std::vector<std::string> types;
    for (HANDLE handle : handles)
        types.push_back(HandleType(handle));
    lua_createtable(L, static_cast<int>(handles.size()), 0);
    for (std::size_t i = 0; i < handles.size(); ++i) {
        lua_createtable(L, 0, 2);
        SetNumberField(L, "value", static_cast<lua_Number>(reinterpret_cast<std::uintptr_t>(handles[i])));
        SetStringField(L, "type", types[i].c_str());
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

}   // namespace

bool LoadPluginModule(const std::string& path, std::string& failure, bool readTexts)
{
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    pluginModule = LoadLibraryA(path.c_str());
    DWORD error = GetLastError();
    SetErrorMode(oldMode);
    if (!pluginModule) {
        failure = "cannot load the plugin " + path + " (error " + std::to_string(error) + ")";
        return false;
    }
    pluginPath = path;   // the last module that loaded
    if (readTexts)
        ReadPluginTexts();
    return true;
}

void FreePluginModule()
{
    if (pluginModule)
        FreeLibrary(pluginModule);
    pluginModule = nullptr;
}

bool PluginLoaded()
{
    return pluginModule != nullptr;
}

HMODULE PluginModule()
{
    return pluginModule;
}

std::vector<std::string> PluginExportNames()
{
    return pluginModule ? ExportNames(pluginModule) : std::vector<std::string>();
}

const std::string& PluginActionXml()
{
    return texts.actionXml;
}

bool RegisterPluginActions(lua_State* L, bool own)
{
    auto registerActions = ExportOf<RegisterExport>(pluginModule, "velPlg_Action_RegisterActions");
    if (!registerActions) {
        std::fprintf(stderr, "hostsim: the plugin has no export velPlg_Action_RegisterActions\n");
        return false;
    }
    lua_pushcfunction(L, CallRegisterActions);
    lua_pushlightuserdata(L, reinterpret_cast<void*>(registerActions));
    lua_pushboolean(L, own);
    if (lua_pcall(L, 2, 1, 0) != 0) {
        std::fprintf(stderr, "hostsim: velPlg_Action_RegisterActions raised: %s\n", lua_tostring(L, -1));
        lua_pop(L, 1);
        return false;
    }
    lua_pop(L, 1);
    return true;
}

void SetScriptState(lua_State* L)
{
    scriptState = L;
}

void RegisterPluginFunctions(lua_State* L)
{
    static const luaL_Reg functions[] = {{"PluginPath", HostPluginPath},
                                         {"PluginInfo", HostPluginInfo},
                                         {"PluginTexts", HostPluginTexts},
                                         {"PluginCall", HostPluginCall},
                                         {"RegisterActions", HostRegisterActions},
                                         {"FreePlugin", HostFreePlugin},
                                         {"LoadPlugin", HostLoadPlugin},
                                         {"Exports", HostExports},
                                         {"Handles", HostHandles},
                                         {"HeapCount", HostHeapCount},
                                         {nullptr, nullptr}};
    AddFunctions(L, functions);
}
