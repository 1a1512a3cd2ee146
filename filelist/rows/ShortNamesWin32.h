// The file system's short names, as ShortNamePlatform: GetShortPathNameW, and entry identity by
// volume serial number and file index.
#pragma once
#include "filelist/rows/NameSet.h"
#include "filelist/rows/ShortNames.h"

const ShortNamePlatform& FileSystemShortNames();

// The names every entry of one folder answers to, read at the first question of a fill (one
// enumeration), so that a short name that only its own entry answers to is taken without
// opening it: opening a short name costs some file systems a scan of the folder.
class FolderNameIndex {
public:
    FolderNameIndex() = default;
    FolderNameIndex(const FolderNameIndex&) = delete;
    FolderNameIndex& operator=(const FolderNameIndex&) = delete;
    // FileSystemShortNames() with this index; valid while the index lives.
    ShortNamePlatform Platform();

private:
    static bool NamesOneEntry(void* context, const char16_t* folderLongPath, std::u16string_view name);
    void Read(const char16_t* folderLongPath);
    void Count(std::string_view key);
    bool read = false;
    NameSet once;    // every name, upper case, as UTF-16 bytes
    NameSet again;   // those that more than one entry answers to
};
