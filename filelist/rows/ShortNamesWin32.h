// The file system's short names, as ShortNamePlatform: GetShortPathNameW, and entry identity by
// volume serial number and file index.
#pragma once
#include <windows.h>
#include "filelist/rows/NameSet.h"
#include "filelist/rows/ShortNames.h"

const ShortNamePlatform& FileSystemShortNames();

// The names every entry of one folder answers to, so that a short name is handed out only when
// one entry answers to it, without opening it (opening a name costs some file systems a scan of
// the folder). An enumeration that meets every entry of the folder feeds it (Add, then Complete);
// otherwise it reads the folder at its first question.
class FolderNameIndex {
public:
    FolderNameIndex() = default;
    FolderNameIndex(const FolderNameIndex&) = delete;
    FolderNameIndex& operator=(const FolderNameIndex&) = delete;
    // FileSystemShortNames() with this index; valid while the index lives.
    ShortNamePlatform Platform();
    bool IsComplete() const { return complete; }
    void Add(const WIN32_FIND_DATAW& entry);
    void Complete() { complete = true; }

private:
    static bool NamesOneEntry(void* context, const char16_t* folderLongPath, std::u16string_view name);
    void Read(const char16_t* folderLongPath);
    void Count(std::string_view key);
    bool complete = false;
    NameSet once;    // every name, upper case, as UTF-16 bytes
    NameSet again;   // those that more than one entry answers to
};
