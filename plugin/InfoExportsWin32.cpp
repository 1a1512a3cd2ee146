// The information exports: thin shells over the text-return protocol, reading texts that are
// fixed after start-up, so any thread may call them; each starts the module first, as every
// export does (a thread that comes while start-up runs waits for it).
#include <windows.h>
#include <cstdint>
#include "plugin/ActionDocument.h"
#include "plugin/InfoExportsWin32.h"
#include "plugin/PluginInfo.h"
#include "plugin/TextReturn.h"
#include "winlib/ModuleWin32.h"

namespace {
struct ModuleTexts {
    const char* pluginName = PluginName;
    const char* authorText = AuthorText;
    const char* pluginVersion = PluginVersion;
    const char* actionDocument = nullptr;   // nullptr until start-up: returned as the empty text
    std::int32_t sdkVersion = 0;
};
ModuleTexts texts;

const ModuleTexts& StartedTexts()
{
    EnsureModuleStarted();
    return texts;
}

const char* HeapCopyOr(const char* text, const char* fallback)
{
    const char* copy = ModuleCopyText(text);
    return copy ? copy : fallback;
}

// The document is handed over as one C text; it holds no NUL before its end.
char* CopyDocument()
{
    std::string_view document = ActionDocument();
    char* copy = static_cast<char*>(ModuleAlloc(document.size() + 1));
    if (copy)
        CopyMemory(copy, document.data(), document.size());
    return copy;
}
}

void CreateModuleTexts()
{
    texts.pluginName = HeapCopyOr(PluginName, PluginName);
    texts.authorText = HeapCopyOr(AuthorText, AuthorText);
    texts.pluginVersion = HeapCopyOr(PluginVersion, PluginVersion);
    texts.sdkVersion = SdkVersion;
    texts.actionDocument = CopyDocument();
    if (!texts.actionDocument)
        texts.actionDocument = ActionDocument().data();   // the built-in text ends in a NUL as well
}

extern "C" int __cdecl velPlg_GetPluginName(char* buffer, int* size) noexcept
{
    return ReturnText(StartedTexts().pluginName, buffer, size);
}

extern "C" int __cdecl velPlg_GetPluginVersion(char* buffer, int* size) noexcept
{
    return ReturnText(StartedTexts().pluginVersion, buffer, size);
}

extern "C" int __cdecl velPlg_GetAuthorInfo(char* buffer, int* size) noexcept
{
    return ReturnText(StartedTexts().authorText, buffer, size);
}

extern "C" int __cdecl velPlg_GetLuaVersion(char* buffer, int* size) noexcept
{
    EnsureModuleStarted();
    return ReturnText(LuaVersionText, buffer, size);
}

extern "C" int __cdecl velPlg_GetPluginActionXML(char* buffer, int* size) noexcept
{
    return ReturnText(StartedTexts().actionDocument, buffer, size);
}

extern "C" int __cdecl velPlg_GetSDKVersion() noexcept
{
    return StartedTexts().sdkVersion;
}

extern "C" int __cdecl velPlg_OnProjectBuild() noexcept
{
    EnsureModuleStarted();
    return 1;   // nothing to do on a build
}
