// The file list kind: its module-wide state and one-time initialisation, creating a control
// and adding columns. UI thread only.
//
// Limitations, as intended:
// - Names and paths are ANSI texts of at most 259 characters.
// - Row texts come from the rows kept at the last fill; a change on disk shows after the
//   monitor's refresh.
#include "filelist/FileListWin32.h"
#include <shlwapi.h>
#include <cstring>
#include <initializer_list>
#include <new>
#include "filelist/DeviceWindowWin32.h"
#include "filelist/FileListModuleWin32.h"
#include "filelist/HandleMessageWin32.h"
#include "filelist/ListOperationsWin32.h"
#include "filelist/monitor/MonitorWin32.h"
#include "filelist/rows/CellTextWin32.h"
#include "filelist/rows/FillListWin32.h"
#include "filelist/rows/SortListWin32.h"
#include "filelist/ShellFoldersWin32.h"
#include "filelist/TextSplit.h"
#include "winlib/ActivationContextWin32.h"
#include "winlib/AnsiTextWin32.h"
#include "winlib/BoundedText.h"
#include "winlib/ModuleWin32.h"
#include "winlib/WindowLibraryWin32.h"

FileListModule listModule;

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

std::uint8_t KindOfKey(const char* key)
{
    for (const ColumnKey& column : columnKeys)
        if (std::strcmp(column.key, key) == 0)
            return column.kind;
    return ColumnCustom;
}

// The default columns are wide enough for their usual texts in the list's font, and 100 px at
// least; a cell's text needs room for the list view's margins on both sides.
std::int32_t DefaultColumnWidth(HWND list, std::uint8_t kind)
{
    constexpr std::int32_t MinimumWidth = 100;
    constexpr std::int32_t CellPadding = 16;
    constexpr std::int32_t IconWidth = 16 + 4;
    auto widthOf = [list](const char* text) {
        return static_cast<std::int32_t>(SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text)));
    };
    std::int32_t wanted = 0;
    switch (kind) {
    case ColumnName:
        wanted = IconWidth + widthOf("Annual report.txt");
        break;
    case ColumnSize:
        wanted = widthOf("999999999 KB");
        break;
    case ColumnType:
        wanted = widthOf("Text Document");
        break;
    case ColumnModified:
        wanted = WidestDateTextWidth(list);
        break;
    default:
        break;
    }
    wanted += CellPadding;
    return wanted > MinimumWidth ? wanted : MinimumWidth;
}

// A new list's Name column also takes what the other columns leave of the client area, so no
// empty band shows on the right. Measured after the first fill: its rows decide whether a
// vertical scroll bar takes part of the client area. The list view need not have shown that bar
// yet, so more rows than fit count it in.
void WidenNameColumn(HWND list, std::int32_t columnCount, std::int32_t defaultWidth)
{
    RECT client;
    if (!GetClientRect(list, &client))
        return;
    std::int32_t rest = client.right - client.left;
    bool scrollBarShown = (GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL) != 0;
    if (!scrollBarShown && SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) > SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0))
        rest -= GetSystemMetrics(SM_CXVSCROLL);
    for (std::int32_t column = 1; column < columnCount; ++column)
        rest -= static_cast<std::int32_t>(SendMessageA(list, LVM_GETCOLUMNWIDTH, column, 0));
    if (rest > defaultWidth)
        SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(rest, 0));
}

std::uint32_t DetectCommonControls()
{
    if (listModule.commonControlsVersion != 0)
        return listModule.commonControlsVersion;
    CommonControlsScope version6;   // the library the module's controls come from
    if (HMODULE library = LoadLibraryA("COMCTL32.DLL")) {
        auto getVersion =
            reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void*>(GetProcAddress(library, "DllGetVersion")));
        if (getVersion) {
            DLLVERSIONINFO info = {};
            info.cbSize = sizeof info;
            if (getVersion(&info) >= 0)
                listModule.commonControlsVersion = (info.dwMajorVersion << 16) | (info.dwMinorVersion & 0xFFFF);
        } else {
            listModule.commonControlsVersion = 1;
        }
        FreeLibrary(library);
    }
    if (HMODULE theme = LoadLibraryA("uxtheme.dll")) {   // stays loaded
        using IsAppThemedProc = BOOL(WINAPI*)();
        auto isAppThemed =
            reinterpret_cast<IsAppThemedProc>(reinterpret_cast<void*>(GetProcAddress(theme, "IsAppThemed")));
        if (isAppThemed)
            listModule.themedLook = isAppThemed() && listModule.commonControlsVersion >= 0x60000 ? 1 : 0;
    }
    return listModule.commonControlsVersion;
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
    CopyBounded(listModule.myDocumentsPath, sizeof listModule.myDocumentsPath, found.path);
    listModule.myDocumentsAvailable = found.available;
    if (found.haveIcon)
        listModule.myDocumentsIcon = found.icon;
    if (found.name[0])
        CopyBounded(listModule.myDocumentsName, sizeof listModule.myDocumentsName, found.name);
    std::size_t length = std::strlen(listModule.myDocumentsPath);
    if (length > 0 && !EndsWithBackslash(listModule.myDocumentsPath, IsSystemLeadByte)) {
        if (length + 1 < sizeof listModule.myDocumentsPath) {
            listModule.myDocumentsPath[length] = '\\';
            listModule.myDocumentsPath[length + 1] = 0;
        } else {
            listModule.myDocumentsAvailable = false;   // no room for the backslash: the path is unusable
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
    listModule.largeSystemImageList = SystemImageList(windowsFolder, 0);
    listModule.smallSystemImageList = SystemImageList(windowsFolder, SHGFI_SMALLICON);

    CopyBounded(listModule.myDocumentsName, sizeof listModule.myDocumentsName, "My Documents");
    for (const ColumnKey& column : columnKeys)
        CopyBounded(listModule.columnCaptions[column.kind - ColumnName], PathBufferSize, column.defaultCaption);

    SHFILEINFOA folderInfo = {};
    if (SHGetFileInfoA(windowsFolder, 0, &folderInfo, sizeof folderInfo, SHGFI_SYSICONINDEX | SHGFI_SMALLICON))
        listModule.folderIconIndex = folderInfo.iIcon;

    FindDocumentsFolder();

    listModule.shellModule = GetModuleHandleA("shell32.dll");
    if (listModule.shellModule) {
        for (const ColumnKey& column : columnKeys) {
            char caption[PathBufferSize] = "";
            // A library without the string gives 0 and an empty text: the default stays.
            if (LoadStringA(listModule.shellModule, column.captionId, caption, sizeof caption) > 0 && caption[0])
                CopyBounded(listModule.columnCaptions[column.kind - ColumnName], PathBufferSize, caption);
        }
    }

    InitListOperations(&listModule.operations);
    RouteBySender(FolderChangedMessage);
    listModule.listModuleReady = true;
}

}   // namespace

const char* CaptionOfKind(std::uint8_t kind)
{
    if (kind < ColumnName || kind > ColumnAccessed)
        return nullptr;
    return listModule.columnCaptions[kind - ColumnName];
}

std::int32_t CreateFileList(std::int32_t number, int x, int y, int width, int height, const char* text,
                            std::uint32_t flags)
{
    if (!listModule.listModuleReady)
        FileListInit();
    StartDeviceWindow();

    // Owner data: the rows live in the record and the list view asks for what it paints.
    DWORD style = WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHAREIMAGELISTS | LVS_AUTOARRANGE | LVS_OWNERDATA;
    if (flags & AlwaysShowSelection)
        style |= LVS_SHOWSELALWAYS;
    if (!(flags & MultiSelect))
        style |= LVS_SINGLESEL;
    if (flags & NoSort)
        style |= LVS_NOSORTHEADER;
    DWORD exStyle = (flags & BorderLess) ? 0 : WS_EX_CLIENTEDGE;
    // The list and the windows it makes (Wine's list view makes its header at the first column).
    CommonControlsScope version6;
    OwnedWindow window(CreateWindowExA(exStyle, WC_LISTVIEWA, "", style, x, y, width, height, CurrentCreationParent(),
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(-1)), ModuleInstance(), nullptr));
    void* block = ModuleAlloc(sizeof(FileListControl));
    ControlSlot* slot = window.Get() && block ? AcquireControlSlot(number) : nullptr;
    if (!slot || slot->window) {   // no window, no memory, or the fixed number is taken
        ModuleFree(block);
        return 0;
    }
    auto* control = new (block) FileListControl();
    ControlRecord* record = &control->record;
    record->rows = &control->rows;
    HWND list = window.Get();

    if (listModule.defaultTextColour == -1) {
        listModule.defaultTextColour = static_cast<std::int32_t>(SendMessageA(list, LVM_GETTEXTCOLOR, 0, 0));
        listModule.defaultBackColour = static_cast<std::int32_t>(SendMessageA(list, LVM_GETBKCOLOR, 0, 0));
    }
    // Wide notifications: the list view asks for texts in its own form, names the ANSI code page
    // cannot spell included.
    SendMessageA(list, CCM_SETUNICODEFORMAT, TRUE, 0);
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(listModule.smallSystemImageList));
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(listModule.largeSystemImageList));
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
    slot->controlRecord = control;
    record->listWindow = reinterpret_cast<std::uintptr_t>(list);
    record->flags = flags;
    if (flags & AutoSort) {
        record->sortColumn = 0;
        record->sortDirection = 1;
    }
    CopyBounded(record->pattern, sizeof record->pattern, "*.*");

    std::int32_t result = AttachControl(number, slot, window.Release(), &listModule.operations);
    for (const char* key : {"ColumnName", "ColumnSize", "ColumnType", "ColumnModified"})
        AddColumn(slot, -1, key, DefaultColumnWidth(list, KindOfKey(key)));
    ShowSortMark(slot);
    // A first text that does not fit would leave a list that was never filled: show the drives.
    char folder[PathBufferSize] = "";
    char pattern[PathBufferSize] = "*.*";
    FillList(slot, ApplyListText(text, folder, pattern, IsSystemLeadByte) ? text : "");
    WidenNameColumn(list, record->columnCount, DefaultColumnWidth(list, ColumnName));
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
    CopyBounded(captionText, sizeof captionText, caption);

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
    // The rows keep the creation and last-access times only for lists that show them: a column
    // that shows one lists the folder again.
    if ((kind == ColumnCreated || kind == ColumnAccessed) && record->folder[0] && record->rows->PoolCount() > 0 &&
        !record->rows->KeepsCreatedAndAccessed())
        FillList(slot, record->folder);
    return index;
}

void FileListShutdown(bool mayWait)
{
    StopMonitor(mayWait);
    StopDeviceWindow(mayWait);
    ReleaseListing();
    listModule.listModuleReady = false;   // a later start of the module initialises the kind again
}
