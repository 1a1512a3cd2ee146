// libFuzzer target: the path an event reports for the selected row, from an outside folder and
// row name, for every row state and buffer size.
#include <cstdint>
#include <string>

#include "events/SelectedItemPath.h"
#include "filelist/FileListTypes.h"
#include "filelist/PathFolderPart.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

std::string Compose(const std::string& folder, std::int32_t state, const std::string& name, std::size_t size,
                    LeadByteRule isLead)
{
    ExactBuffer out(size);
    ComposeSelectedItemPath(folder.c_str(), state, name.c_str(), out.Get(), out.Size(), isLead);
    if (size == 0)
        return std::string();
    std::string path = out.Text();
    Check(path.size() < size);
    return path;
}

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const LeadByteRule isLead = RuleOf(input.Byte());
    const std::int32_t states[] = {0, 1, 2, 3, 4, 5, 6, 7, -1, input.Int32()};
    const std::int32_t state = states[input.Below(sizeof states / sizeof states[0])];
    const std::size_t outSize = input.Below(SelectedPathSize + 8);
    const std::string folder = input.Text();
    const std::string name = input.Text();

    // With room for everything, the path follows the row's state.
    const std::string full = Compose(folder, state, name, folder.size() + name.size() + 4, isLead);
    if (state == ItemStateFile || state == (ItemStateFile | ItemStateSelected)) {
        Check(full == folder + name);
    } else if (state == ItemStateFolder || state == (ItemStateFolder | ItemStateSelected)) {
        char part[PathBufferSize];
        PathFolderPart(folder.c_str(), part, sizeof part, isLead);
        Check(StartsWith(full, part));
        Check(!full.empty());
        Check(full.back() == '\\' || (full.size() >= 2 && full.compare(full.size() - 2, 2, "..") == 0));
    } else {
        Check(full == folder);
    }
    // A smaller buffer holds the beginning of that path.
    Check(StartsWith(full, Compose(folder, state, name, outSize, isLead)));
    return 0;
}
