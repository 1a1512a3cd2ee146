// Long (\\?\) paths, and the short forms of names that the ANSI calls can hand out: a short form
// is handed out only when it opens the very entry its long name opens. Pure; the platform's
// short-name lookup and its entry identity come through ShortNamePlatform, so that a test can
// give a volume without short names, or with short forms that lead elsewhere.
#pragma once
#include <cstddef>
#include <string_view>

// The long form of path in out: "\\?\" before a drive path, "\\?\UNC\" before a share's
// (\\server\share\...), with "/" read as "\", repeated separators, "." and ".." resolved (".."
// stops at the drive or the share), since the long form is passed on unparsed. A path that is
// long already ("\\?\...") is kept as it is. False when path is relative, rooted without a drive
// ("\x", "C:x"), a share without server or share name, or the result does not fit in outCount
// characters with the NUL.
bool ComposeLongPath(std::u16string_view path, char16_t* out, std::size_t outCount);

// The plain form of a long path into out: "\\?\C:\..." gives "C:\...", "\\?\UNC\s\h\..." gives
// "\\s\h\..."; any other path stays. False when it does not fit in outCount with the NUL.
bool PlainPathOf(std::u16string_view path, char16_t* out, std::size_t outCount);

// Long enough for the long form of a listed entry: a folder of 259 characters, a name of 255,
// the prefix and a separator.
constexpr std::size_t EntryPathSize = 1024;

struct ShortNamePlatform {
    // The short form of the entry at longPath (a long path), as a long path, into out; false
    // when the platform has none. A volume without short names answers with longPath itself.
    bool (*shortPath)(void* context, const char16_t* longPath, char16_t* out, std::size_t outCount);
    // Whether both long paths open one and the same entry (false when either opens nothing).
    bool (*sameEntry)(void* context, const char16_t* longPathA, const char16_t* longPathB);
    void* context;
    // Optional: whether name is the name (long or short, in any letter case) of exactly one
    // entry of the folder at folderLongPath. The short name an entry reports is then its own,
    // and opens it, without opening both.
    bool (*namesOneEntry)(void* context, const char16_t* folderLongPath, std::u16string_view name);
};

// The short name of entry `name` in `folder` that opens that entry: `reported` (the name the
// enumeration gave as its alternate, may be empty) or else the platform's; false when there is
// none or it leads to another entry (or nowhere). A reported name that names no other entry of
// the folder is taken without opening. out gets the name alone, at most outCount - 1
// characters and a NUL.
bool ShortNameInFolder(const ShortNamePlatform& platform, std::u16string_view folder, std::u16string_view name,
                       std::u16string_view reported, char16_t* out, std::size_t outCount);

// The short form of the whole path that opens the entry path opens, in plain form; false as
// above.
bool ShortPathThatLeadsBack(const ShortNamePlatform& platform, std::u16string_view path, char16_t* out,
                            std::size_t outCount);
