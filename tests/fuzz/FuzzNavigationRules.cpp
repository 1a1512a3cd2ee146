// libFuzzer target: the navigation rules that take outside texts. The parent and child folder
// of a folder text, the drive letter put into the requester's text, and the drive roots, at
// every buffer size.
#include <algorithm>
#include <cstdint>
#include <string>

#include "filelist/navigation/NavigationRules.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

std::string Cut(const std::string& text, std::size_t size)
{
    return size ? text.substr(0, size - 1) : std::string();
}

void CheckParent(const std::string& folder, std::size_t outSize, LeadByteRule isLead)
{
    ExactBuffer whole(folder.size() + 1);
    ParentFolderText(folder.c_str(), whole.Get(), whole.Size(), isLead);
    const std::string parent = whole.Text();
    Check(StartsWith(folder, parent));
    const std::string marks = CharacterMarks(folder, '\\', isLead);
    const auto backslashes = std::count(marks.begin(), marks.end(), '^');
    if (parent == folder) {
        Check(backslashes < 2);
    } else {
        Check(backslashes >= 2 && marks[parent.size() - 1] == '^');
        const std::string rest = marks.substr(parent.size());
        Check(std::count(rest.begin(), rest.end(), '^') == 1);   // one level up
    }
    ExactBuffer out(outSize);
    ParentFolderText(folder.c_str(), out.Get(), out.Size(), isLead);
    if (outSize == 0)
        return;
    const std::string cut = out.Text();
    Check(StartsWith(parent, cut) && cut.size() < outSize);
    Check(cut.size() == CharacterBoundary(parent.c_str(), cut.size(), isLead));   // between characters
    if (isLead == NoLeadBytes)
        Check(cut == Cut(parent, outSize));
}

void CheckChild(const std::string& folder, const std::string& name, std::size_t outSize)
{
    ExactBuffer out(outSize);
    const bool fits = ChildFolderText(folder.c_str(), name.c_str(), out.Get(), out.Size());
    Check(fits == (folder.size() + name.size() + 2 <= outSize));
    if (outSize)
        Check(out.Text() == (fits ? folder + name + "\\" : std::string()));
}

// The rule written out plainly: one '%', followed by c or s, in the text as cut to the buffer.
std::string Replaced(std::string text, std::size_t size, std::int32_t drive)
{
    text = Cut(text, size);
    const std::size_t at = text.find('%');
    if (at == std::string::npos || text.find('%', at + 1) != std::string::npos || at + 1 >= text.size())
        return text;
    const std::string letter(1, static_cast<char>('A' + (drive & 31)));
    if (text[at + 1] == 'c')
        return Cut(text.replace(at, 2, letter), size);
    if (text[at + 1] == 's')
        return Cut(text.replace(at, 2, letter + ":"), size);
    return text;
}

void CheckPlaceholder(const std::string& text, std::size_t size, std::int32_t drive, LeadByteRule isLead)
{
    ExactBuffer buffer(size);
    std::memcpy(buffer.Get(), text.data(),
                std::min(text.size() + 1, size));   // cut by the buffer as a caller's copy is
    ReplaceDrivePlaceholder(buffer.Get(), buffer.Size(), drive, isLead);
    if (size == 0)
        return;
    const std::string result = buffer.Text();
    Check(result.size() < size);
    if (isLead == NoLeadBytes)
        Check(result == Replaced(text, size, drive));
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::size_t outSize = input.Below(600);
    const std::int32_t drive = input.Int32();
    const std::string first = input.Text();
    const std::string second = input.Text();
    const LeadByteRule isLead = RuleOf(input.Byte());
    CheckParent(first, outSize, isLead);
    CheckChild(first, second, outSize);
    CheckPlaceholder(first, outSize, drive, isLead);
    CheckPlaceholder(first, first.size() + 3, drive, isLead);   // room for the longer replacement

    char root[4];
    DriveRootText(drive, root);
    Check(root[0] == 'A' + (drive & 31) && root[1] == ':' && root[2] == '\\' && root[3] == 0);
    const OpenAction action = OpenActionOfKind(drive);
    Check((action == OpenAction::Drive) == (drive >= 0 && drive < 32));
    return 0;
}
