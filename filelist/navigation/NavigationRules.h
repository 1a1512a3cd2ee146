// The decisions of the file list's navigation, free of the platform: where ".." leads, what a
// double-click on a row opens, how a drive that is not ready is answered, the drive letter in
// the requester's text, which lists a volume change concerns and when custom grid lines are
// drawn.
#pragma once
#include <cstddef>
#include <cstdint>
#include "winlib/AnsiText.h"

// Posted to the event window (the first ancestor with a window number, or the outermost one);
// wParam is the list's control number, lParam one of the codes below.
constexpr std::uint32_t ControlEventMessage = 0x332F;

// Codes of ControlEventMessage.
constexpr std::int32_t EventLeftClick = 0;
constexpr std::int32_t EventRightClick = 1;
constexpr std::int32_t EventNotOpened = 2;   // a file, or any opening while NoDirectoryChange
constexpr std::int32_t EventRightDoubleClick = 3;
constexpr std::int32_t EventOpened = 768;
constexpr std::int32_t EventBeginDrag = 14002;

constexpr std::uintptr_t SelectionChangedCommand = 0x3000000;   // WM_COMMAND wParam: code 0x300, ID 0

// The element IDs of the drive requester.
constexpr int RequesterTextId = 12291;
constexpr int RequesterIconId = 12297;

constexpr std::uint32_t ErrorNotReady = 21;

enum class OpenAction { DriveList, ParentFolder, Folder, Documents, File, Drive, Nothing };

// What opening a row of this kind does. Drives are the kinds 0 to 31; any other unknown kind
// opens nothing.
OpenAction OpenActionOfKind(std::int32_t kind);

enum class DriveAnswer { ListRoot, ShowRequester, Nothing };

// After the free-space query of a drive's root.
DriveAnswer AnswerForDrive(bool querySucceeded, std::uint32_t error, bool noDriveRequester, bool haveShellModule);

// The folder's parent: cut right after the backslash before the final one (C:\Data\Old\ gives
// C:\Data\); a folder without such a backslash stays whole. Bounded by outSize (cut between
// characters). The folder is read by characters of the code page (isLead), as every text below.
void ParentFolderText(const char* folder, char* out, std::size_t outSize, LeadByteRule isLead);

// folder + name + '\'. False (out empty) when it does not fit in outSize.
bool ChildFolderText(const char* folder, const char* name, char* out, std::size_t outSize);

// The root of drive 0 (A) to 31: letter, colon, backslash.
void DriveRootText(std::int32_t drive, char out[4]);

// Replaces the one "%c" of text with the drive letter, or its one "%s" with letter and colon.
// A text with no '%', with more than one, or another character after it stays as it is. Plain
// character replacement, bounded by size (the text is cut between characters rather than
// overflow).
void ReplaceDrivePlaceholder(char* text, std::size_t size, std::int32_t drive, LeadByteRule isLead);

enum class VolumeChange { Arrival, Removal };

// A file list as a volume change sees it.
struct VolumeView {
    bool driveListShown;   // folder empty
    char folderFirst;      // first character of the folder
    bool requesterOpen;
    std::int32_t requestedDrive;
    bool noDirectoryChange;
};

struct VolumeEffect {
    bool closeRequester;
    bool showDriveList;   // FillList with the empty text
};

VolumeEffect EffectOfVolumeChange(VolumeChange change, std::uint32_t unitMask, const VolumeView& view);

constexpr std::uint32_t ReportStyleBit = 0x1;   // LVS_REPORT (also set in LVS_LIST)
constexpr std::uint32_t GridLinesStyle = 0x1;   // LVS_EX_GRIDLINES

// The dialog codes and keys of a dialog host's question (WM_GETDLGCODE).
constexpr std::uint32_t DialogWantsArrows = 0x0001;    // DLGC_WANTARROWS
constexpr std::uint32_t DialogWantsMessage = 0x0004;   // DLGC_WANTMESSAGE
constexpr std::uint32_t DialogWantsChars = 0x0080;     // DLGC_WANTCHARS
constexpr std::uint32_t KeyDownMessage = 0x0100;       // WM_KEYDOWN
constexpr std::uint32_t CharMessage = 0x0102;          // WM_CHAR
constexpr std::uintptr_t ReturnKey = 0x0D;             // VK_RETURN, and the character it types

// The list's answer in a dialog: the arrow keys and typed characters always, Return while it
// is being pressed (so that it opens the row instead of pressing the default button); Tab and
// Escape stay with the dialog. listCode is the list view's own answer.
std::uint32_t ListDialogCode(std::uint32_t listCode, std::uint32_t message, std::uintptr_t key);

// Whether the pre-paint stage asks for the post-paint stage (custom grid lines).
bool WantsLineGrid(bool listEnabled, std::int32_t lineColour, std::uint32_t style, std::uint32_t extendedStyle);
