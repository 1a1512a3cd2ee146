// Folder and pattern parts of a list text; the sub-patterns of a pattern list.
#include "filelist/TextSplit.h"

#include <cstring>

namespace {

constexpr std::size_t MaxPartLength = PathBufferSize - 1;

void StorePart(char* target, const char* part, std::size_t length)
{
    std::memcpy(target, part, length);
    target[length] = 0;
}

// The folder part with every "/" made "\" (a "/" byte is always a character of its own there).
void StoreFolder(char* target, const char* part, std::size_t length, LeadByteRule isLead)
{
    StorePart(target, part, length);
    for (std::size_t i = 0, step; (step = CharacterLength(target + i, isLead)) != 0; i += step)
        if (target[i] == '/')
            target[i] = '\\';
}

// The position of the last "\\" or "/" that is a character of its own; npos when there is none.
std::size_t LastSeparator(std::string_view text, LeadByteRule isLead)
{
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0, step; (step = CharacterLength(text.data() + i, isLead)) != 0; i += step)
        if (step == 1 && IsPathSeparator(text[i]))
            last = i;
    return last;
}

}   // namespace

bool ApplyListText(const char* text, char* folder, char* pattern, LeadByteRule isLead)
{
    if (!text)
        text = "";
    std::string_view whole(text);
    std::size_t lastSlash = LastSeparator(whole, isLead);
    if (lastSlash == 0) {   // a leading separator that is the only one
        whole.remove_prefix(1);
        lastSlash = std::string_view::npos;
    }
    if (whole.empty()) {
        folder[0] = 0;
        return true;
    }
    if (lastSlash == std::string_view::npos) {
        if (whole.size() > MaxPartLength)
            return false;
        StorePart(pattern, whole.data(), whole.size());
        return true;
    }
    std::size_t folderLength = lastSlash + 1;
    std::size_t patternLength = whole.size() - folderLength;
    if (folderLength > MaxPartLength || patternLength > MaxPartLength)
        return false;
    StoreFolder(folder, whole.data(), folderLength, isLead);
    folder[0] = RaisedByte(folder[0]);
    if (patternLength > 0)
        StorePart(pattern, whole.data() + folderLength, patternLength);
    return true;
}

bool HasOneBackslash(const char* folder, LeadByteRule isLead)
{
    int count = 0;
    for (std::size_t i = 0, step; (step = CharacterLength(folder + i, isLead)) != 0; i += step)
        count += step == 1 && folder[i] == '\\';
    return count == 1;
}

int SplitPatternList(const char* pattern, std::string_view* out, int max, LeadByteRule isLead)
{
    if (!pattern)
        return 0;
    int count = 0;
    const char* start = pattern;
    while (count < max) {
        const char* end = start;
        for (std::size_t step; (step = CharacterLength(end, isLead)) != 0 && *end != ';';)
            end += step;
        std::size_t length = static_cast<std::size_t>(end - start);
        if (length == 0)
            break;
        out[count++] = std::string_view(start, length);
        if (!*end)
            break;
        start = end + 1;
    }
    return count;
}
