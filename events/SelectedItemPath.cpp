// Composing the selected row's path: files are folder + name; folders, "..", drives and the
// documents row get their own folder text ending with exactly one backslash.
#include "events/SelectedItemPath.h"
#include "filelist/PathFolderPart.h"
#include "filelist/FileListTypes.h"
#include <cstring>
#include <string_view>

namespace {
struct Writer {
    char* out;
    std::size_t size;
    std::size_t length;
    LeadByteRule isLead;

    bool cut;   // a text did not fit: nothing more is written

    void Append(std::string_view text)
    {
        if (cut)
            return;
        std::size_t room = size - 1 - length;
        cut = text.size() > room;
        std::size_t count = cut ? CharacterBoundary(text.data(), room, isLead) : text.size();
        std::memcpy(out + length, text.data(), count);
        length += count;
        out[length] = '\0';
    }
};

std::string_view Trimmed(const char* text)
{
    std::string_view view(text ? text : "");
    while (!view.empty() && (view.front() == ' ' || view.front() == '\t'))
        view.remove_prefix(1);
    while (!view.empty() && (view.back() == ' ' || view.back() == '\t'))
        view.remove_suffix(1);
    return view;
}
}

void ComposeSelectedItemPath(const char* folder, std::int32_t state, const char* name, char* out, std::size_t outSize,
                             LeadByteRule isLead)
{
    if (outSize == 0)
        return;
    out[0] = '\0';
    Writer writer{out, outSize, 0, isLead, false};
    const char* folderText = folder ? folder : "";
    if (state == ItemStateFile || state == (ItemStateFile | ItemStateSelected)) {
        writer.Append(folderText);
        writer.Append(name ? name : "");
        return;
    }
    if (state != ItemStateFolder && state != (ItemStateFolder | ItemStateSelected)) {
        writer.Append(folderText);
        return;
    }
    char folderPart[PathBufferSize];
    PathFolderPart(folderText, folderPart, sizeof folderPart, isLead);
    writer.Append(folderPart);
    std::string_view trimmed = Trimmed(name);
    if (trimmed == "..") {
        writer.Append("..");
        return;
    }
    writer.Append(trimmed);
    // a drive root name already ends with a backslash: keep only one
    if (!EndsWithBackslash(out, isLead))
        writer.Append("\\");
}
