// Composing the selected row's path: files are folder + name; folders, "..", drives and the
// documents row get their own folder text ending with exactly one backslash.
#include "events/SelectedItemPath.h"
#include "filelist/PathFolderPart.h"
#include "filelist/FileListTypes.h"
#include "winlib/BoundedText.h"
#include <cstring>
#include <string_view>

namespace {
struct Writer {
    char* out;
    std::size_t size;
    std::size_t length;

    void Append(std::string_view text) { length += CopyBounded(out + length, size - length, text); }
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

void ComposeSelectedItemPath(const char* folder, std::int32_t state, const char* name, char* out, std::size_t outSize)
{
    if (outSize == 0)
        return;
    out[0] = '\0';
    Writer writer{out, outSize, 0};
    const char* folderText = folder ? folder : "";
    if (IsFileState(state)) {
        writer.Append(folderText);
        writer.Append(name ? name : "");
        return;
    }
    if (!IsFolderState(state)) {
        writer.Append(folderText);
        return;
    }
    char folderPart[PathBufferSize];
    PathFolderPart(folderText, folderPart, sizeof folderPart);
    writer.Append(folderPart);
    std::string_view trimmed = Trimmed(name);
    if (trimmed == "..") {
        writer.Append("..");
        return;
    }
    writer.Append(trimmed);
    writer.Append("\\");
    // a drive root name already ends with a backslash: keep only one
    if (writer.length >= 2 && out[writer.length - 1] == '\\' && out[writer.length - 2] == '\\')
        out[--writer.length] = '\0';
}
