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

}   // namespace

bool ApplyListText(const char* text, char* folder, char* pattern)
{
    if (!text)
        text = "";
    std::string_view whole(text);
    std::size_t lastSlash = whole.rfind('\\');
    if (lastSlash == 0) {   // a leading backslash that is the only one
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
    StorePart(folder, whole.data(), folderLength);
    folder[0] = RaisedByte(folder[0]);
    if (patternLength > 0)
        StorePart(pattern, whole.data() + folderLength, patternLength);
    return true;
}

int SplitPatternList(const char* pattern, std::string_view* out, int max)
{
    if (!pattern)
        return 0;
    int count = 0;
    const char* start = pattern;
    while (count < max) {
        const char* end = std::strchr(start, ';');
        std::size_t length = end ? static_cast<std::size_t>(end - start) : std::strlen(start);
        if (length == 0)
            break;
        out[count++] = std::string_view(start, length);
        if (!end)
            break;
        start = end + 1;
    }
    return count;
}
