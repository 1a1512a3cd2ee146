// The drive requester dialog and its procedure. UI thread only.
#include "filelist/navigation/DriveRequesterWin32.h"
#include "filelist/navigation/DialogTemplateShape.h"

#include <shellapi.h>
#include <initializer_list>

#include "filelist/FileListModuleWin32.h"
#include "filelist/navigation/NavigationRules.h"
#include "winlib/ActivationContextWin32.h"
#include "winlib/AnsiTextWin32.h"
#include "winlib/ModuleWin32.h"
#include "winlib/WindowLibraryWin32.h"

static_assert(SetFontStyle == DS_SETFONT, "a template's font flag");

namespace {

constexpr WORD ShellRequesterTemplate = 1024;
constexpr WORD ButtonClass = ButtonClassAtom;
constexpr WORD StaticClass = StaticClassAtom;

// The elements the requester's procedure uses: a template of the shell that lacks one (it
// differs by Windows version and language) would show controls of another purpose.
const WantedDialogItem requesterItems[] = {
    {RequesterTextId, StaticClassAtom}, {RequesterIconId, StaticClassAtom}, {IDCANCEL, ButtonClassAtom}};

// The shell's requester, from its own template when that has the elements ours uses.
HWND CreateShellRequester(HMODULE shell, HWND owner, LPARAM record)
{
    HRSRC found = shell ? FindResourceA(shell, MAKEINTRESOURCEA(ShellRequesterTemplate), RT_DIALOG) : nullptr;
    HGLOBAL loaded = found ? LoadResource(shell, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes || !DialogTemplateHasItems(bytes, SizeofResource(shell, found), requesterItems, 3))
        return nullptr;
    return CreateDialogIndirectParamA(shell, static_cast<const DLGTEMPLATE*>(bytes), owner, DriveRequesterProc, record);
}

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

HWND CreateOwnRequester(HWND owner, LPARAM number)
{
    DialogTemplate dialog(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 222, 62,
                          "Drive not ready");
    dialog.Item(StaticClass, SS_ICON, 10, 10, 20, 20, RequesterIconId, "");
    dialog.Item(StaticClass, SS_LEFT, 40, 10, 172, 26, RequesterTextId,
                "Drive %s has no disk. Insert a disk, then open the drive again.");
    dialog.Item(ButtonClass, BS_DEFPUSHBUTTON | WS_TABSTOP, 162, 42, 50, 14, IDCANCEL, "Cancel");
    return CreateDialogIndirectParamA(ModuleInstance(), dialog.Get(), owner, DriveRequesterProc, number);
}

struct RequesterSearch {
    HWND dialog;
    std::int32_t owner;   // the number of the list that opened it, 0 if none
};

void FindRequesterOwner(ControlSlot* slot, void* context)
{
    auto* search = static_cast<RequesterSearch*>(context);
    ControlRecord* record = FileListRecordOf(slot);
    if (!search->owner && record && record->requesterWindow == reinterpret_cast<std::uintptr_t>(search->dialog))
        search->owner = slot->number;
}

// WM_INITDIALOG. The list knows its requester before anything may run script code, so that a
// list released meanwhile closes it; disabling the list, which takes the focus from it, comes last.
void InitRequester(HWND dialog, std::int32_t number)
{
    ControlSlot* slot = FileListSlot(number);
    if (!slot)
        return;
    ControlRecord* record = RecordOf(slot);
    record->requesterWindow = reinterpret_cast<std::uintptr_t>(dialog);
    char root[4];
    DriveRootText(record->requestedDrive, root);
    SHFILEINFOA info = {};
    if (SHGetFileInfoA(root, 0, &info, sizeof info, SHGFI_ICON) && info.hIcon) {
        record->requesterIcon = reinterpret_cast<std::uintptr_t>(info.hIcon);
        SendDlgItemMessageA(dialog, RequesterIconId, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(info.hIcon));
    }
    char text[PathBufferSize] = "";
    if (GetDlgItemTextA(dialog, RequesterTextId, text, sizeof text) > 0) {
        ReplaceDrivePlaceholder(text, sizeof text, record->requestedDrive, IsSystemLeadByte);
        SetDlgItemTextA(dialog, RequesterTextId, text);
    }
    EnableWindow(ListWindowOf(slot), FALSE);
}

// The list lets go of its requester and icon first: destroying the dialog moves the activation,
// and the script code that may run then can end the list.
void CloseRequester(HWND dialog)
{
    RequesterSearch search = {dialog, 0};
    ForEachControl(FindRequesterOwner, &search);
    HICON icon = nullptr;
    if (ControlSlot* slot = search.owner ? FileListSlot(search.owner) : nullptr) {
        ControlRecord* record = RecordOf(slot);
        icon = reinterpret_cast<HICON>(record->requesterIcon);
        record->requesterIcon = 0;
        record->requesterWindow = 0;
    }
    DestroyWindow(dialog);
    if (icon)
        DestroyIcon(icon);
    if (ControlSlot* slot = search.owner ? FileListSlot(search.owner) : nullptr)
        EnableWindow(ListWindowOf(slot), TRUE);
}

}   // namespace

void OpenDriveRequester(ControlSlot* slot, std::int32_t drive)
{
    ControlRecord* record = RecordOf(slot);
    if (!record || record->requesterWindow)
        return;
    record->requestedDrive = drive;
    const std::int32_t number = slot->number;
    auto parameter = static_cast<LPARAM>(number);
    HWND owner = GetAncestor(ListWindowOf(slot), GA_ROOT);   // the host page's top-level window
    CommonControlsScope version6;                            // the dialog's controls as the list's
    // Making the dialog runs WM_INITDIALOG, which disables the list: script code may run.
    HWND dialog = CreateShellRequester(listModule.shellModule, owner, parameter);
    if (!dialog && FileListSlot(number))
        dialog = CreateOwnRequester(owner, parameter);
    slot = FileListSlot(number);
    record = slot ? RecordOf(slot) : nullptr;
    if (!record) {   // the list went away: its release closed the requester it knew of
        if (dialog && IsWindow(dialog))
            DestroyWindow(dialog);
        return;
    }
    if (!dialog || record->requesterWindow != reinterpret_cast<std::uintptr_t>(dialog)) {
        // the dialog failed, perhaps after its WM_INITDIALOG
        HICON icon = reinterpret_cast<HICON>(record->requesterIcon);
        record->requesterIcon = 0;
        record->requesterWindow = 0;
        if (dialog && IsWindow(dialog))
            DestroyWindow(dialog);
        if (icon)
            DestroyIcon(icon);
        if (ControlSlot* again = FileListSlot(number))
            EnableWindow(ListWindowOf(again), TRUE);
        return;
    }
    ShowWindow(dialog, SW_SHOWNORMAL);   // activates the dialog: nothing of the list is used after it
}

INT_PTR CALLBACK DriveRequesterProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    switch (message) {
    case WM_INITDIALOG:
        InitRequester(dialog, static_cast<std::int32_t>(lParam));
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
