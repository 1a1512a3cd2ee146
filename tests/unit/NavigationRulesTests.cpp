// Navigation decisions: opening rows, drives that are not ready, the requester's drive letter,
// volume changes and custom grid painting.
#include "filelist/navigation/NavigationRules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "filelist/ControlRecord.h"
#include "tests/unit/LeadByteRules.h"

namespace {

TEST(OpenActionOfKind, MapsEveryRowKind)
{
    struct Case {
        std::int32_t kind;
        OpenAction action;
    } cases[] = {
        {ParentToDrives, OpenAction::DriveList},
        {ParentFolder, OpenAction::ParentFolder},
        {Folder, OpenAction::Folder},
        {MyDocuments, OpenAction::Documents},
        {File, OpenAction::File},
        {0, OpenAction::Drive},
        {2, OpenAction::Drive},
        {31, OpenAction::Drive},
        {32, OpenAction::Nothing},
        {254, OpenAction::Nothing},
        {-1, OpenAction::Nothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenActionOfKind(c.kind), c.action) << c.kind;
}

TEST(AnswerForDrive, OnlyANotReadyDriveGetsTheRequester)
{
    struct Case {
        bool succeeded;
        std::uint32_t error;
        bool noRequester;
        bool shell;
        DriveAnswer answer;
    } cases[] = {
        {true, 0, false, true, DriveAnswer::ListRoot},
        {false, 5, false, true, DriveAnswer::ListRoot},   // access denied: listed as ready
        {false, ErrorNotReady, false, true, DriveAnswer::ShowRequester},
        {false, ErrorNotReady, true, true, DriveAnswer::ListRoot},
        {false, ErrorNotReady, false, false, DriveAnswer::Nothing},
        {false, ErrorNotReady, true, false, DriveAnswer::ListRoot},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnswerForDrive(c.succeeded, c.error, c.noRequester, c.shell), c.answer)
            << c.succeeded << " " << c.error << " " << c.noRequester << " " << c.shell;
}

TEST(ParentFolderText, CutsAfterTheBackslashBeforeTheFinalOne)
{
    struct Case {
        const char* folder;
        const char* parent;
        LeadByteRule isLead;
    } cases[] = {
        {"C:\\Data\\Old\\", "C:\\Data\\", NoLeadBytes},
        {"C:\\Data\\", "C:\\", NoLeadBytes},
        {"C:\\", "C:\\", NoLeadBytes},   // no earlier backslash: stays whole
        {"\\\\server\\share\\", "\\\\server\\", NoLeadBytes},
        {"", "", NoLeadBytes},
        // double-byte: ".." from "So-fu-to" leads to x, not into "So"
        {"C:\\x\\\x83\x5C\x83\x74\x83\x67\\", "C:\\x\\", ShiftJisLeadByte},
        {"C:\\\x95\x5C\\Sub\\", "C:\\\x95\x5C\\", ShiftJisLeadByte},
        {"C:\\\x83\x5C\\", "C:\\", ShiftJisLeadByte},
    };
    for (const Case& c : cases) {
        char out[PathBufferSize];
        ParentFolderText(c.folder, out, sizeof out, c.isLead);
        EXPECT_STREQ(out, c.parent) << c.folder;
    }
    char tiny[4];
    ParentFolderText("C:\\Data\\Old\\", tiny, sizeof tiny, NoLeadBytes);
    EXPECT_STREQ(tiny, "C:\\");
    char cut[6];   // "C:\" and a whole character fit, half of the next does not
    ParentFolderText("C:\\\x83\x5C\x83\x5C", cut, sizeof cut, ShiftJisLeadByte);
    EXPECT_STREQ(cut, "C:\\\x83\x5C");
}

TEST(ChildFolderText, AppendsNameAndBackslashOnlyWhenItFits)
{
    char out[PathBufferSize];
    EXPECT_TRUE(ChildFolderText("C:\\Data\\", "Sub", out, sizeof out));
    EXPECT_STREQ(out, "C:\\Data\\Sub\\");
    std::string longName(251, 'n');
    EXPECT_FALSE(ChildFolderText("C:\\Data\\", longName.c_str(), out, sizeof out));
    EXPECT_STREQ(out, "");
    std::string exact(PathBufferSize - 2 - 8, 'x');   // 259 characters in all
    EXPECT_TRUE(ChildFolderText("C:\\Data\\", exact.c_str(), out, sizeof out));
    EXPECT_EQ(std::strlen(out), 259u);
}

TEST(DriveRootText, LetterColonBackslash)
{
    char root[4];
    DriveRootText(0, root);
    EXPECT_STREQ(root, "A:\\");
    DriveRootText(25, root);
    EXPECT_STREQ(root, "Z:\\");
}

TEST(ReplaceDrivePlaceholder, ReplacesOnePlaceholderAndNothingElse)
{
    struct Case {
        const char* text;
        const char* result;
    } cases[] = {
        {"Insert a disk into drive %c.", "Insert a disk into drive E."},
        {"Drive %s is not ready.", "Drive E: is not ready."},
        {"%s", "E:"},
        {"%c", "E"},
        {"No placeholder", "No placeholder"},
        {"Two %c and %c", "Two %c and %c"},
        {"Percent %d here", "Percent %d here"},
        {"%%s", "%%s"},
        {"Ends with %", "Ends with %"},
        {"%n%n%n", "%n%n%n"},   // never a format string
    };
    for (const Case& c : cases) {
        char text[PathBufferSize];
        std::strcpy(text, c.text);
        ReplaceDrivePlaceholder(text, sizeof text, 4, NoLeadBytes);
        EXPECT_STREQ(text, c.result) << c.text;
    }
}

TEST(ReplaceDrivePlaceholder, StaysInsideItsBuffer)
{
    char text[8] = "abcde%c";   // full: 7 characters and the NUL
    ReplaceDrivePlaceholder(text, sizeof text, 2, NoLeadBytes);
    EXPECT_STREQ(text, "abcdeC");
    char wide[8] = "abcde%s";
    ReplaceDrivePlaceholder(wide, sizeof wide, 2, NoLeadBytes);
    EXPECT_STREQ(wide, "abcdeC:");
    char cut[9] = "abcdef%s";   // "C:" would need one more byte than there is room for
    ReplaceDrivePlaceholder(cut, 8, 2, NoLeadBytes);
    EXPECT_EQ(cut[7], 0);
    EXPECT_EQ(cut[8], 0);
}

TEST(ReplaceDrivePlaceholder, ReadsDoubleByteTexts)
{
    char text[PathBufferSize] = "\x83\x68\x83\x89\x83\x43\x83\x75 %c";   // "Drive %c" in katakana
    ReplaceDrivePlaceholder(text, sizeof text, 4, ShiftJisLeadByte);
    EXPECT_STREQ(text, "\x83\x68\x83\x89\x83\x43\x83\x75 E");
    char cut[8] = "%c\x83\x5C\x83\x5C";   // the tail is cut between characters
    ReplaceDrivePlaceholder(cut, 6, 2, ShiftJisLeadByte);
    EXPECT_STREQ(cut, "C\x83\x5C");
}

TEST(EffectOfVolumeChange, ArrivalAndRemovalConcernTheRightLists)
{
    constexpr std::uint32_t DriveE = 1u << 4;
    struct Case {
        const char* what;
        VolumeChange change;
        std::uint32_t mask;
        VolumeView view;
        bool closeRequester;
        bool showDriveList;
    } cases[] = {
        {"arrival closes the requester of that drive",
         VolumeChange::Arrival,
         DriveE,
         {true, 0, true, 4, false},
         true,
         true},
        {"arrival of another drive keeps it", VolumeChange::Arrival, 1u << 3, {true, 0, true, 4, false}, false, true},
        {"arrival refreshes only the drive list",
         VolumeChange::Arrival,
         DriveE,
         {false, 'E', false, 0, false},
         false,
         false},
        {"removal refreshes the drive list", VolumeChange::Removal, DriveE, {true, 0, false, 0, false}, false, true},
        {"removal of the shown drive falls back",
         VolumeChange::Removal,
         DriveE,
         {false, 'E', false, 0, false},
         false,
         true},
        {"unless NoDirectoryChange", VolumeChange::Removal, DriveE, {false, 'E', false, 0, true}, false, false},
        {"removal of another drive", VolumeChange::Removal, DriveE, {false, 'C', false, 0, false}, false, false},
        {"the letter counts modulo 32", VolumeChange::Removal, 1u << 31, {false, '`', false, 0, false}, false, true},
        {"a UNC folder's backslash", VolumeChange::Removal, 1u << 27, {false, '\\', false, 0, false}, false, true},
    };
    for (const Case& c : cases) {
        VolumeEffect effect = EffectOfVolumeChange(c.change, c.mask, c.view);
        EXPECT_EQ(effect.closeRequester, c.closeRequester) << c.what;
        EXPECT_EQ(effect.showDriveList, c.showDriveList) << c.what;
    }
}

TEST(WantsLineGrid, NeedsEnabledListColourReportLikeStyleAndGridLines)
{
    constexpr std::uint32_t Report = 1, List = 3, Icon = 0, Grid = 1;
    EXPECT_TRUE(WantsLineGrid(true, 0x00FF00, Report, Grid));
    EXPECT_TRUE(WantsLineGrid(true, 0, List, Grid | 0x10000));
    EXPECT_FALSE(WantsLineGrid(true, -1, Report, Grid));   // no line colour: the list draws its own
    EXPECT_FALSE(WantsLineGrid(false, 0, Report, Grid));
    EXPECT_FALSE(WantsLineGrid(true, 0, Icon, Grid));
    EXPECT_FALSE(WantsLineGrid(true, 0, Report, 0x10000));
}

}   // namespace

TEST(ListDialogCode, KeepsArrowsCharsAndReturnButLeavesTabAndEscapeToTheDialog)
{
    constexpr std::uint32_t KeyUp = 0x0101;
    constexpr std::uintptr_t Tab = 0x09, Escape = 0x1B, Down = 0x28;
    struct Case {
        std::uint32_t message;
        std::uintptr_t key;
        bool wantsMessage;
    };
    const Case cases[] = {
        {0, 0, false},   // a plain query
        {KeyDownMessage, ReturnKey, true},
        {CharMessage, ReturnKey, true},
        {KeyUp, ReturnKey, false},
        {KeyDownMessage, Tab, false},
        {KeyDownMessage, Escape, false},
        {KeyDownMessage, Down, false},   // arrows are wanted by their own code
    };
    for (const Case& c : cases) {
        std::uint32_t code = ListDialogCode(0, c.message, c.key);
        EXPECT_EQ((code & DialogWantsMessage) != 0, c.wantsMessage) << c.message << " " << c.key;
        EXPECT_EQ(code & (DialogWantsArrows | DialogWantsChars), DialogWantsArrows | DialogWantsChars);
    }
    EXPECT_EQ(ListDialogCode(0x2000, 0, 0) & 0x2000, 0x2000u) << "the list view's own bits stay";
}
