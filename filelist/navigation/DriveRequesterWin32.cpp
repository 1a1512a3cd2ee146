// The drive requester dialog and its procedure. UI thread only.
#include "filelist/navigation/DriveRequesterWin32.h"

#include <shellapi.h>
#include <initializer_list>

#include "filelist/FileListModuleWin32.h"
#include "filelist/navigation/NavigationRules.h"
#include "winlib/ModuleWin32.h"
#include "winlib/WindowLibraryWin32.h"

namespace {

constexpr WORD ShellRequesterTemplate = 1024;
constexpr WORD ButtonClass = 0x0080;
constexpr WORD StaticClass = 0x0082;

// An in-memory dialog template: DLGTEMPLATE, then DWORD-aligned DLGITEMTEMPLATE items, texts as
// UTF-16 (ours are ASCII).
class DialogTemplate {
public:
    DialogTemplate(DWORD style, short width, short height, const char* title)
    {
        Put(style);
        Put(static_cast<DWORD>(0));
        countAt = used;
        Put(static_cast<WORD>(0));
        for (short v : {short(0), short(0), width, height})
            Put(static_cast<WORD>(v));
        Put(static_cast<WORD>(0));   // no menu
        Put(static_cast<WORD>(0));   // the standard dialog class
        PutText(title);
        Put(static_cast<WORD>(8));   // DS_SETFONT: point size and face
        PutText("MS Shell Dlg");
    }
    void Item(WORD itemClass, DWORD style, short x, short y, short width, short height, WORD id, const char* text)
    {
        used = (used + 1) & ~std::size_t(1);   // items start on a DWORD boundary
        Put(style | WS_CHILD | WS_VISIBLE);
        Put(static_cast<DWORD>(0));
        for (short v : {x, y, width, height})
            Put(static_cast<WORD>(v));
        Put(id);
        Put(static_cast<WORD>(0xFFFF));
        Put(itemClass);
        PutText(text);
        Put(static_cast<WORD>(0));   // no creation data
        ++words[countAt];
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words); }

private:
    void Put(WORD w)
    {
        if (used < sizeof words / sizeof words[0])
            words[used++] = w;
    }
    void Put(DWORD d)
    {
        Put(LOWORD(d));
        Put(HIWORD(d));
    }
    void PutText(const char* text)
    {
        for (; *text; ++text)
            Put(static_cast<WORD>(static_cast<unsigned char>(*text)));
        Put(static_cast<WORD>(0));
    }

    alignas(4) WORD words[512] = {};
    std::size_t used = 0;
    std::size_t countAt = 0;
};

HWND CreateOwnRequester(HWND owner, LPARAM record)
{
    DialogTemplate dialog(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 222, 62,
                          "Drive not ready");
    dialog.Item(StaticClass, SS_ICON, 10, 10, 20, 20, RequesterIconId, "");
    dialog.Item(StaticClass, SS_LEFT, 40, 10, 172, 26, RequesterTextId,
                "Drive %s has no disk. Insert a disk, then open the drive again.");
    dialog.Item(ButtonClass, BS_DEFPUSHBUTTON | WS_TABSTOP, 162, 42, 50, 14, IDCANCEL, "Cancel");
    return CreateDialogIndirectParamA(ModuleInstance(), dialog.Get(), owner, DriveRequesterProc, record);
}

struct RequesterSearch {
    HWND dialog;
    ControlRecord* found;
};

void FindRequesterOwner(ControlSlot* slot, void* context)
{
    auto* search = static_cast<RequesterSearch*>(context);
    ControlRecord* record = slot->operations && slot->operations->kind == FileListKind ? RecordOf(slot) : nullptr;
    if (!search->found && record && record->requesterWindow == reinterpret_cast<std::uintptr_t>(search->dialog))
        search->found = record;
}

void InitRequester(HWND dialog, ControlRecord* record)
{
    char root[4];
    DriveRootText(record->requestedDrive, root);
    SHFILEINFOA info = {};
    if (SHGetFileInfoA(root, 0, &info, sizeof info, SHGFI_ICON) && info.hIcon) {
        record->requesterIcon = reinterpret_cast<std::uintptr_t>(info.hIcon);
        SendDlgItemMessageA(dialog, RequesterIconId, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(info.hIcon));
    }
    char text[PathBufferSize] = "";
    if (GetDlgItemTextA(dialog, RequesterTextId, text, sizeof text) > 0) {
        ReplaceDrivePlaceholder(text, sizeof text, record->requestedDrive);
        SetDlgItemTextA(dialog, RequesterTextId, text);
    }
    EnableWindow(reinterpret_cast<HWND>(record->listWindow), FALSE);
}

void CloseRequester(HWND dialog)
{
    RequesterSearch search = {dialog, nullptr};
    ForEachControl(FindRequesterOwner, &search);
    DestroyWindow(dialog);
    if (ControlRecord* record = search.found) {
        if (record->requesterIcon)
            DestroyIcon(reinterpret_cast<HICON>(record->requesterIcon));
        record->requesterIcon = 0;
        record->requesterWindow = 0;
        EnableWindow(reinterpret_cast<HWND>(record->listWindow), TRUE);
    }
}

}   // namespace

void OpenDriveRequester(ControlSlot* slot, std::int32_t drive)
{
    ControlRecord* record = RecordOf(slot);
    if (!record || record->requesterWindow)
        return;
    record->requestedDrive = drive;
    LPARAM parameter = reinterpret_cast<LPARAM>(record);
    HWND owner = listModule.topLevelWindow;
    HWND dialog = nullptr;
    if (listModule.shellModule &&
        FindResourceA(listModule.shellModule, MAKEINTRESOURCEA(ShellRequesterTemplate), RT_DIALOG))
        dialog = CreateDialogParamA(listModule.shellModule, MAKEINTRESOURCEA(ShellRequesterTemplate), owner,
                                    DriveRequesterProc, parameter);
    if (!dialog)
        dialog = CreateOwnRequester(owner, parameter);
    if (!dialog) {
        EnableWindow(ListWindowOf(slot), TRUE);   // in case the dialog failed after its WM_INITDIALOG
        if (record->requesterIcon)
            DestroyIcon(reinterpret_cast<HICON>(record->requesterIcon));
        record->requesterIcon = 0;
        return;
    }
    record->requesterWindow = reinterpret_cast<std::uintptr_t>(dialog);
    ShowWindow(dialog, SW_SHOWNORMAL);
}

INT_PTR CALLBACK DriveRequesterProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    switch (message) {
    case WM_INITDIALOG:
        if (lParam)
            InitRequester(dialog, reinterpret_cast<ControlRecord*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (wParam != IDCANCEL)   // exactly the Cancel button with notification code 0
            return FALSE;
        CloseRequester(dialog);
        return TRUE;
    case WM_CLOSE:
        CloseRequester(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}
