// libFuzzer target: applying arbitrary list texts to a folder and pattern.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "filelist/TextSplit.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

std::size_t TerminatedLength(const char* buffer)
{
    const void* end = std::memchr(buffer, 0, PathBufferSize);
    Check(end != nullptr);
    return static_cast<std::size_t>(static_cast<const char*>(end) - buffer);
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const LeadByteRule isLead = RuleOf(data[0]);
    std::vector<char> text(data + 1, data + size);
    text.push_back(0);
    char folder[PathBufferSize] = "C:\\Old\\";
    char pattern[PathBufferSize] = "*.old";
    char folderBefore[PathBufferSize];
    char patternBefore[PathBufferSize];
    std::memcpy(folderBefore, folder, sizeof folder);
    std::memcpy(patternBefore, pattern, sizeof pattern);

    bool applied = ApplyListText(text.data(), folder, pattern, isLead);
    std::size_t folderLength = TerminatedLength(folder);
    std::size_t patternLength = TerminatedLength(pattern);
    if (!applied) {
        Check(std::memcmp(folder, folderBefore, sizeof folder) == 0);
        Check(std::memcmp(pattern, patternBefore, sizeof pattern) == 0);
        return 0;
    }
    Check(folderLength == 0 || folder[folderLength - 1] == '\\');
    Check(patternLength > 0);
    Check(CharacterMarks(pattern, '\\', isLead).find('^') == std::string::npos);
    Check(CharacterMarks(pattern, '/', isLead).find('^') == std::string::npos);
    Check(CharacterMarks(folder, '/', isLead).find('^') == std::string::npos);

    // Applying the parts again gives the same parts.
    char folderAgain[PathBufferSize] = "";
    char patternAgain[PathBufferSize] = "";
    Check(ApplyListText(folder, folderAgain, patternAgain, isLead) || folderLength == 0);
    if (folderLength > 1 || (folderLength == 1 && std::strcmp(folder, "\\") != 0))
        Check(std::strcmp(folderAgain, folder) == 0);
    Check(ApplyListText(pattern, folderAgain, patternAgain, isLead));
    Check(std::strcmp(patternAgain, pattern) == 0);
    return 0;
}
