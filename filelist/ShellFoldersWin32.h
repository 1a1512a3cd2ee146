// The user's documents folder as the shell knows it. Kept apart from the file list's record
// types: the shell's headers declare names (Folder) that the row kinds use as well.
#pragma once
#include <cstddef>

struct DocumentsFolder {
    char path[260];   // as the shell gives it, not yet ending with a backslash
    char name[260];   // display name, empty when none was found
    int icon;         // small system icon index
    bool haveIcon;
    bool available;   // false when the location, the path, the icon or the name failed
};

void LookUpDocumentsFolder(DocumentsFolder* found);
