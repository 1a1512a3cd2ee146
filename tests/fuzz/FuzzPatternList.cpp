// libFuzzer target: splitting arbitrary pattern lists into sub-patterns.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "filelist/TextSplit.h"
#include "tests/fuzz/FuzzInput.h"

namespace {}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    int max = data[0] % (MaxSubPatterns + 1);
    const LeadByteRule isLead = RuleOf(data[0] / (MaxSubPatterns + 1));
    std::string pattern(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string_view> parts(static_cast<std::size_t>(max) + 1);
    int count = SplitPatternList(pattern.c_str(), parts.data(), max, isLead);
    Check(count >= 0 && count <= max);

    // The parts, joined with ';', are a prefix of the text up to its first NUL, each part
    // non-empty, inside the text and free of ';'.
    std::string_view whole(pattern.c_str());
    std::string joined;
    for (int i = 0; i < count; ++i) {
        std::string_view part = parts[static_cast<std::size_t>(i)];
        Check(!part.empty());
        Check(CharacterMarks(std::string(part), ';', isLead).find('^') == std::string::npos);
        Check(part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
        if (i)
            joined += ';';
        joined.append(part.data(), part.size());
    }
    Check(whole.substr(0, joined.size()) == joined);
    // With room to spare the split stops only at the end or at an empty sub-pattern.
    if (count < max) {
        std::string_view rest = whole.substr(joined.size());
        Check(rest.empty() || rest == ";" || rest.substr(0, 2) == ";;" || (count == 0 && rest[0] == ';'));
    }
    return 0;
}
