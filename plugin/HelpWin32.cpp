// Help display: the one help page "<folder>\Tovelgrid.html", opened with the program the
// system associates with it. Runs on the caller's thread.
#include "plugin/HelpWin32.h"
#include <windows.h>
#include <shellapi.h>
#include <cstring>
#include "plugin/FileSizeOrKindWin32.h"
#include "plugin/PluginInfo.h"
#include "winlib/BoundedText.h"
#include "winlib/ModuleWin32.h"

namespace {
constexpr std::size_t PathBufferSize = MAX_PATH;   // 259 characters and the NUL

int ShowHelp(const char* folder)
{
    EnsureModuleStarted();
    char helpPath[PathBufferSize] = "";
    // A path too long for the buffer cannot name an existing page: treated as missing.
    if (!AppendWhole(helpPath, sizeof helpPath, folder ? folder : "") ||
        !AppendWhole(helpPath, sizeof helpPath, "\\") || !AppendWhole(helpPath, sizeof helpPath, PluginName) ||
        !AppendWhole(helpPath, sizeof helpPath, ".html"))
        return 0;
    if (FileSizeOrKind(helpPath) == PathNotFound)
        return 0;
    ShellExecuteA(nullptr, "open", helpPath, "", "", SW_SHOWNORMAL);   // a failure is not reported
    return 1;
}
}

extern "C" int __cdecl velPlg_ShowHelpForAction(const char*, const char* folder) noexcept
{
    return ShowHelp(folder);
}

extern "C" int __cdecl velPlg_ShowHelpForPlugin(const char* folder) noexcept
{
    return ShowHelp(folder);
}
