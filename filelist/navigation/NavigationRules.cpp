// The navigation decisions of the file list. Pure; called on the user-interface thread.
#include "filelist/navigation/NavigationRules.h"

#include <cstring>

#include "filelist/FileListTypes.h"
#include "winlib/BoundedText.h"

namespace {

// Calls visit(position) for every "\\" that is a character of its own.
template <typename Visit> void ForEachBackslash(const char* text, LeadByteRule isLead, Visit visit)
{
    for (std::size_t i = 0, step; (step = CharacterLength(text + i, isLead)) != 0; i += step)
        if (step == 1 && text[i] == '\\')
            visit(i);
}

}   // namespace

OpenAction OpenActionOfKind(std::int32_t kind)
{
    switch (kind) {
    case ParentToDrives:
        return OpenAction::DriveList;
    case ParentFolder:
        return OpenAction::ParentFolder;
    case Folder:
        return OpenAction::Folder;
    case MyDocuments:
        return OpenAction::Documents;
    case File:
        return OpenAction::File;
    default:
        return IsDriveKind(kind) ? OpenAction::Drive : OpenAction::Nothing;
    }
}

DriveAnswer AnswerForDrive(bool querySucceeded, std::uint32_t error, bool noDriveRequester, bool haveShellModule)
{
    if (querySucceeded || error != ErrorNotReady || noDriveRequester)
        return DriveAnswer::ListRoot;
    return haveShellModule ? DriveAnswer::ShowRequester : DriveAnswer::Nothing;
}

void ParentFolderText(const char* folder, char* out, std::size_t outSize, LeadByteRule isLead)
{
    if (outSize == 0)
        return;
    const std::size_t none = std::strlen(folder) + 1;
    std::size_t last = none;   // the final backslash and the one before it
    std::size_t earlier = none;
    ForEachBackslash(folder, isLead, [&](std::size_t at) {
        earlier = last;
        last = at;
    });
    std::size_t length = earlier != none ? earlier + 1 : none - 1;
    if (length > outSize - 1)
        length = CharacterBoundary(folder, outSize - 1, isLead);
    CopyBounded(out, outSize, std::string_view(folder, length));
}

bool ChildFolderText(const char* folder, const char* name, char* out, std::size_t outSize)
{
    std::size_t folderLength = std::strlen(folder);
    std::size_t nameLength = std::strlen(name);
    if (outSize == 0)
        return false;
    if (folderLength + nameLength + 2 > outSize) {
        out[0] = 0;
        return false;
    }
    std::memcpy(out, folder, folderLength);
    std::memcpy(out + folderLength, name, nameLength);
    out[folderLength + nameLength] = '\\';
    out[folderLength + nameLength + 1] = 0;
    return true;
}

void DriveRootText(std::int32_t drive, char out[4])
{
    out[0] = static_cast<char>('A' + (drive & 31));
    out[1] = ':';
    out[2] = '\\';
    out[3] = 0;
}

void ReplaceDrivePlaceholder(char* text, std::size_t size, std::int32_t drive, LeadByteRule isLead)
{
    if (size == 0)
        return;
    text[CharacterBoundary(text, size - 1, isLead)] = 0;
    const char* first = nullptr;   // the one '%' character
    for (const char* c = text; *c; c += CharacterLength(c, isLead)) {
        if (*c != '%')
            continue;
        if (first)
            return;
        first = c;
    }
    if (!first)
        return;
    char kind = first[1];
    if (kind != 'c' && kind != 's')
        return;
    char replacement[2] = {static_cast<char>('A' + (drive & 31)), ':'};
    std::size_t replacementLength = kind == 'c' ? 1 : 2;
    std::size_t at = static_cast<std::size_t>(first - text);
    std::size_t tailLength = std::strlen(first + 2);
    std::size_t tail = at + replacementLength;   // where the rest of the text goes
    if (tail >= size)
        tail = size - 1;
    if (tail + tailLength >= size)
        tailLength = CharacterBoundary(first + 2, size - 1 - tail, isLead);
    std::memmove(text + tail, first + 2, tailLength);
    text[tail + tailLength] = 0;
    std::memcpy(text + at, replacement, tail - at);
}

VolumeEffect EffectOfVolumeChange(VolumeChange change, std::uint32_t unitMask, const VolumeView& view)
{
    VolumeEffect effect{false, false};
    if (change == VolumeChange::Arrival) {
        effect.closeRequester = view.requesterOpen && view.requestedDrive >= 0 && view.requestedDrive < 32 &&
            (unitMask & (1u << view.requestedDrive)) != 0;
        effect.showDriveList = view.driveListShown;
        return effect;
    }
    if (view.driveListShown) {
        effect.showDriveList = true;
        return effect;
    }
    std::uint32_t drive = (static_cast<std::uint32_t>(static_cast<unsigned char>(view.folderFirst)) - 'A') & 31u;
    effect.showDriveList = (unitMask & (1u << drive)) != 0 && !view.noDirectoryChange;
    return effect;
}

bool WantsLineGrid(bool listEnabled, std::int32_t lineColour, std::uint32_t style, std::uint32_t extendedStyle)
{
    return listEnabled && lineColour != -1 && (style & ReportStyleBit) != 0 && (extendedStyle & GridLinesStyle) != 0;
}

std::uint32_t ListDialogCode(std::uint32_t listCode, std::uint32_t message, std::uintptr_t key)
{
    std::uint32_t code = listCode | DialogWantsArrows | DialogWantsChars;
    if ((message == KeyDownMessage || message == CharMessage) && key == ReturnKey)
        code |= DialogWantsMessage;
    return code;
}
