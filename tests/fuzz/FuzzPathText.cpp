// libFuzzer target: composing paths from outside texts. The folder part of a path, a folder
// joined with a name, and the bounded copies every layer uses, at every buffer size.
#include <cstdint>
#include <string>

#include "filelist/PathFolderPart.h"
#include "filelist/rows/ListingRows.h"
#include "tests/fuzz/FuzzInput.h"
#include "winlib/BoundedText.h"

namespace {

void CheckFolderPart(const std::string& path, std::size_t outSize, LeadByteRule isLead)
{
    ExactBuffer out(outSize);
    PathFolderPart(path.c_str(), out.Get(), out.Size(), isLead);
    if (outSize == 0)
        return;   // nothing to write into; ASan sees any write
    const std::string part = out.Text();
    std::string source = path.c_str();   // up to the first NUL
    if (!source.empty() && source[0] == '"')
        source.erase(0, 1);
    const std::size_t pipe = CharacterMarks(source, '|', isLead).find('^');
    const std::string scanned = source.substr(0, pipe);
    const std::string backslashes = CharacterMarks(scanned, '\\', isLead);
    const std::string slashes = CharacterMarks(scanned, '/', isLead);
    auto isSeparator = [&](std::size_t i) { return backslashes[i] == '^' || slashes[i] == '^'; };
    Check(part.size() < outSize);
    Check(scanned.compare(0, part.size(), part) == 0);
    Check(part.empty() || isSeparator(part.size() - 1));
    // The longest such prefix that fits: no separator between its end and the limit.
    const std::size_t limit = scanned.size() < outSize - 1 ? scanned.size() : outSize - 1;
    for (std::size_t i = part.size(); i < limit; ++i)
        Check(!isSeparator(i));
}

void CheckJoin(const std::string& folder, const std::string& name)
{
    ExactBuffer out(PathBufferSize, 'x');
    const bool joined = JoinPath(folder.c_str(), name, out.Get());
    const std::size_t folderLength = std::string(folder.c_str()).size();
    Check(joined == (folderLength + name.size() <= PathBufferSize - 1));
    if (!joined) {
        for (std::size_t i = 0; i < out.Size(); ++i)
            Check(out.Get()[i] == 'x');   // untouched
        return;
    }
    Check(std::string(out.Get(), folderLength + name.size()) == std::string(folder.c_str()) + name);
    Check(out.Get()[folderLength + name.size()] == 0);
}

void CheckCopies(const std::string& first, const std::string& second, std::size_t outSize)
{
    ExactBuffer out(outSize);
    const std::size_t copied = CopyBounded(out.Get(), out.Size(), first);
    if (outSize == 0) {
        Check(copied == 0);
        return;
    }
    Check(copied == (first.size() < outSize ? first.size() : outSize - 1));
    Check(std::string(out.Get(), copied) == first.substr(0, copied));
    Check(out.Get()[copied] == 0);

    const std::string before = out.Text();   // the copy up to its first NUL
    const std::string added = second.c_str();
    const bool appended = AppendWhole(out.Get(), out.Size(), added.c_str());
    Check(appended == (before.size() + added.size() < outSize));
    Check(out.Text() == (appended ? before + added : before));
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const LeadByteRule isLead = RuleOf(input.Byte());
    const std::size_t outSize = input.Below(2 * PathBufferSize);
    const std::string first = input.Text();
    const std::string second = input.Text();
    CheckFolderPart(first, outSize, isLead);
    CheckFolderPart(first, PathBufferSize, isLead);
    CheckJoin(first, second);
    CheckCopies(first, second, outSize);
    return 0;
}
