// Composing a row's event path from its kind, name and folder.
#include "filelist/rows/RowPath.h"
#include <string_view>
#include "filelist/navigation/NavigationRules.h"
#include "winlib/BoundedText.h"

namespace {
// Appends as much of text as fits.
void Append(char* out, std::size_t outSize, std::size_t& length, std::string_view text)
{
    length += CopyBounded(out + length, outSize - length, text);
}
}   // namespace

void ComposeRowPath(const char* folder, std::int32_t kind, const char* name, const char* documentsPath, char* out,
                    std::size_t outSize)
{
    if (outSize == 0)
        return;
    out[0] = '\0';
    std::size_t length = 0;
    if (IsDriveKind(kind)) {
        char root[4];
        DriveRootText(kind, root);
        Append(out, outSize, length, root);
        return;
    }
    if (kind == MyDocuments) {
        Append(out, outSize, length, documentsPath ? documentsPath : "");
        return;
    }
    if ((kind == File || kind == Folder) && (!name || !name[0]))
        return;   // an entry without a name that opens it: no path, not the folder's
    Append(out, outSize, length, folder ? folder : "");
    switch (kind) {
    case File:
        Append(out, outSize, length, name ? name : "");
        break;
    case Folder:
        Append(out, outSize, length, name ? name : "");
        Append(out, outSize, length, "\\");
        break;
    case ParentFolder:
    case ParentToDrives:
        Append(out, outSize, length, "..");
        break;
    default:
        break;
    }
}
