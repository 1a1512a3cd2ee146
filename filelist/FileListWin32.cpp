// The file list kind: its module-wide state and one-time initialisation, creating a control
// and adding columns. UI thread only.
#include "filelist/FileListWin32.h"
#include <shlwapi.h>
#include <cstring>
#include <initializer_list>
#include "filelist/FileListStateWin32.h"
#include "filelist/HandleMessageWin32.h"
#include "filelist/MonitorWin32.h"
#include "filelist/ShellFoldersWin32.h"
#include "filelist/TextSplit.h"
#include "winlib/ModuleWin32.h"
#include "winlib/WindowLibraryWin32.h"

bool listModuleReady = false;
HIMAGELIST largeSystemImageList = nullptr;
HIMAGELIST smallSystemImageList = nullptr;
int folderIconIndex = 0;
char myDocumentsPath[PathBufferSize] = "";
char myDocumentsName[PathBufferSize] = "My Documents";
int myDocumentsIcon = 0;
bool myDocumentsAvailable = true;
char columnCaptions[CaptionCount][PathBufferSize] = {};
HMODULE shellModule = nullptr;
std::int32_t defaultTextColour = -1;
std::int32_t defaultBackColour = 0;
HWND topLevelWindow = nullptr;
WNDPROC topLevelPreviousProc = nullptr;
std::uint32_t commonControlsVersion = 0;
int themedLook = 0;
ControlOperations ListOperations = {};

namespace {

struct ColumnKey {
    const char* key;
    std::uint8_t kind;
    const char* defaultCaption;
    UINT captionId;   // the shell library's own caption
};

const ColumnKey columnKeys[] = {
    {"ColumnName", ColumnName, "Name", 8976},
    {"ColumnType", ColumnType, "Type", 8979},
    {"ColumnSize", ColumnSize, "Size", 8978},
    {"ColumnAttributes", ColumnAttributes, "Attributes", 8987},
    {"ColumnCreated", ColumnCreated, "Created", 8996},
    {"ColumnModified", ColumnModified, "Modified", 8980},
    {"ColumnAccessed", ColumnAccessed, "Accessed", 8997},
};

void CopyBounded(char* target, const char* source, std::size_t targetSize)
{
    std::size_t length = 0;
    while (length + 1 < targetSize && source[length])
        ++length;
    std::memcpy(target, source, length);
    target[length] = 0;
}

std::uint8_t KindOfKey(const char* key)
{
    for (const ColumnKey& column : columnKeys)
        if (std::strcmp(column.key, key) == 0)
            return column.kind;
    return ColumnCustom;
}

std::uint32_t DetectCommonControls()
{
    if (commonControlsVersion != 0)
        return commonControlsVersion;
    if (HMODULE library = LoadLibraryA("COMCTL32.DLL")) {
        auto getVersion = reinterpret_cast<DLLGETVERSIONPROC>(
            reinterpret_cast<void*>(GetProcAddress(library, "DllGetVersion")));
        if (getVersion) {
            DLLVERSIONINFO info = {};
            info.cbSize = sizeof info;
            if (getVersion(&info) >= 0)
                commonControlsVersion = (info.dwMajorVersion << 16) | (info.dwMinorVersion & 0xFFFF);
        } else {
            commonControlsVersion = 1;
        }
        FreeLibrary(library);
    }
    if (HMODULE theme = LoadLibraryA("uxtheme.dll")) {   // stays loaded
        using IsAppThemedProc = BOOL(WINAPI*)();
        auto isAppThemed =
            reinterpret_cast<IsAppThemedProc>(reinterpret_cast<void*>(GetProcAddress(theme, "IsAppThemed")));
        if (isAppThemed)
            themedLook = isAppThemed() && commonControlsVersion >= 0x60000 ? 1 : 0;
    }
    return commonControlsVersion;
}

HIMAGELIST SystemImageList(const char* windowsFolder, UINT sizeFlag)
{
    SHFILEINFOA info = {};
    return reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoA(windowsFolder, 0, &info, sizeof info, SHGFI_SYSICONINDEX | sizeFlag));
}

void FindDocumentsFolder()
{
    DocumentsFolder found = {};
    LookUpDocumentsFolder(&found);
    CopyBounded(myDocumentsPath, found.path, sizeof myDocumentsPath);
    myDocumentsAvailable = found.available;
    if (found.haveIcon)
        myDocumentsIcon = found.icon;
    if (found.name[0])
        CopyBounded(myDocumentsName, found.name, sizeof myDocumentsName);
    std::size_t length = std::strlen(myDocumentsPath);
    if (length > 0 && myDocumentsPath[length - 1] != '\\') {
        if (length + 1 < sizeof myDocumentsPath) {
            myDocumentsPath[length] = '\\';
            myDocumentsPath[length + 1] = 0;
        } else {
            myDocumentsAvailable = false;   // no room for the backslash: the path is unusable
        }
    }
}

void FileListInit()
{
    CoInitialize(nullptr);
    DetectCommonControls();
    PrepareListing();
    StartMonitor();

    char windowsFolder[MAX_PATH] = "";
    GetWindowsDirectoryA(windowsFolder, sizeof windowsFolder);
    largeSystemImageList = SystemImageList(windowsFolder, 0);
    smallSystemImageList = SystemImageList(windowsFolder, SHGFI_SMALLICON);

    CopyBounded(myDocumentsName, "My Documents", sizeof myDocumentsName);
    for (const ColumnKey& column : columnKeys)
        CopyBounded(columnCaptions[column.kind - ColumnName], column.defaultCaption, PathBufferSize);

    SHFILEINFOA folderInfo = {};
    if (SHGetFileInfoA(windowsFolder, 0, &folderInfo, sizeof folderInfo, SHGFI_SYSICONINDEX | SHGFI_SMALLICON))
        folderIconIndex = folderInfo.iIcon;

    FindDocumentsFolder();

    shellModule = GetModuleHandleA("shell32.dll");
    if (shellModule) {
        for (const ColumnKey& column : columnKeys) {
            char caption[PathBufferSize] = "";
            // A library without the string gives 0 and an empty text: the default stays.
            if (LoadStringA(shellModule, column.captionId, caption, sizeof caption) > 0 && caption[0])
                CopyBounded(columnCaptions[column.kind - ColumnName], caption, PathBufferSize);
        }
    }

    FillListOperations(&ListOperations);
    RouteBySender(FolderChangedMessage);
    listModuleReady = true;
}

// The outermost ancestor of the creation parent gets TopLevelProc, once while none has it.
void SubclassTopLevel()
{
    if (topLevelWindow)
        return;
    HWND window = CurrentCreationParent();
    if (!window)
        return;
    while (HWND parent = GetParent(window))
        window = parent;
    if (GetPropA(window, TopLevelPreviousProcProperty))
        return;   // still subclassed from an earlier creation
    topLevelPreviousProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
    SetPropA(window, TopLevelPreviousProcProperty, reinterpret_cast<HANDLE>(topLevelPreviousProc));
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TopLevelProc));
    topLevelWindow = window;
}

}  // namespace

const char* CaptionOfKind(std::uint8_t kind)
{
    if (kind < ColumnName || kind > ColumnAccessed)
        return nullptr;
    return columnCaptions[kind - ColumnName];
}

std::int32_t CreateFileList(std::int32_t number, int x, int y, int width, int height, const char* text,
                            std::uint32_t flags)
{
    if (!listModuleReady)
        FileListInit();
    SubclassTopLevel();

    DWORD style = WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHAREIMAGELISTS | LVS_AUTOARRANGE;
    if (flags & AlwaysShowSelection)
        style |= LVS_SHOWSELALWAYS;
    if (!(flags & MultiSelect))
        style |= LVS_SINGLESEL;
    if (flags & NoSort)
        style |= LVS_NOSORTHEADER;
    DWORD exStyle = (flags & BorderLess) ? 0 : WS_EX_CLIENTEDGE;
    OwnedWindow window(CreateWindowExA(exStyle, WC_LISTVIEWA, "", style, x, y, width, height,
                                       CurrentCreationParent(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(-1)),
                                       ModuleInstance(), nullptr));
    auto* record = static_cast<ControlRecord*>(ModuleAlloc(sizeof(ControlRecord)));
    ControlSlot* slot = window.Get() && record ? AcquireControlSlot(number) : nullptr;
    if (!slot || slot->window) {   // no window, no memory, or the fixed number is taken
        ModuleFree(record);
        return 0;
    }
    HWND list = window.Get();

    if (defaultTextColour == -1) {
        defaultTextColour = static_cast<std::int32_t>(SendMessageA(list, LVM_GETTEXTCOLOR, 0, 0));
        defaultBackColour = static_cast<std::int32_t>(SendMessageA(list, LVM_GETBKCOLOR, 0, 0));
    }
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(smallSystemImageList));
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(largeSystemImageList));
    DWORD listStyle = LVS_EX_DOUBLEBUFFER;
    if (flags & GridLines)
        listStyle |= LVS_EX_GRIDLINES;
    if (flags & HeaderDragDrop)
        listStyle |= LVS_EX_HEADERDRAGDROP;
    if (flags & FullRowSelect)
        listStyle |= LVS_EX_FULLROWSELECT;
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, listStyle, listStyle);

    slot->textColour = slot->backColour = -1;
    record->lineColour = -1;
    slot->controlRecord = record;
    record->listWindow = reinterpret_cast<std::uintptr_t>(list);
    record->flags = flags;
    if (flags & AutoSort) {
        record->sortColumn = 0;
        record->sortDirection = 1;
    }
    CopyBounded(record->pattern, "*.*", sizeof record->pattern);

    std::int32_t result = AttachControl(number, slot, window.Release(), &ListOperations);
    for (const char* key : {"ColumnName", "ColumnSize", "ColumnType", "ColumnModified"})
        AddColumn(slot, -1, key, 100);
    // A first text that does not fit would leave a list that was never filled: show the drives.
    char folder[PathBufferSize] = "";
    char pattern[PathBufferSize] = "*.*";
    FillList(slot, ApplyListText(text, folder, pattern) ? text : "");
    return result;
}

std::int32_t AddColumn(ControlSlot* slot, std::int32_t position, const char* key, std::int32_t width)
{
    ControlRecord* record = RecordOf(slot);
    if (!record || record->columnCount >= MaxColumns)
        return -1;
    if (!key)
        key = "";
    if (position < 0 || position > record->columnCount)
        position = record->columnCount;
    std::uint8_t kind = KindOfKey(key);
    const char* caption = kind == ColumnCustom ? key : CaptionOfKind(kind);
    char captionText[PathBufferSize];
    CopyBounded(captionText, caption, sizeof captionText);

    LVCOLUMNA column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.fmt = kind == ColumnSize ? LVCFMT_RIGHT : LVCFMT_LEFT;
    column.cx = width;
    column.pszText = captionText;
    auto index = static_cast<std::int32_t>(
        SendMessageA(ListWindowOf(slot), LVM_INSERTCOLUMNA, position, reinterpret_cast<LPARAM>(&column)));
    if (index < 0)
        return -1;
    if (index > record->columnCount)   // the list view has columns the record does not know
        index = record->columnCount;
    std::memmove(record->columnKinds + index + 1, record->columnKinds + index,
                 static_cast<std::size_t>(record->columnCount - index));
    record->columnKinds[index] = kind;
    record->columnCount++;
    return index;
}

void FileListShutdown()
{
    StopMonitor();
    ReleaseListing();
    if (topLevelWindow && IsWindow(topLevelWindow) &&
        GetWindowLongPtrA(topLevelWindow, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(TopLevelProc)) {
        SetWindowLongPtrA(topLevelWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(topLevelPreviousProc));
        RemovePropA(topLevelWindow, TopLevelPreviousProcProperty);
    }
    topLevelWindow = nullptr;
}
