// The per-extension cache of file type names and icons, shared by all file lists.
// Pure: memory comes through the functions given at initialisation. Not thread-safe: the fill,
// the sort and the cell texts use it on the user-interface thread alone.
#pragma once
#include <cstddef>
#include <cstdint>
#include "winlib/AnsiText.h"

constexpr std::size_t ExtensionKeySize = 4;   // NUL-padded when shorter

// The cache key of a full path: the text after its last '.' (the whole path when it has none),
// read by characters of the code page (isLead); single-byte characters upper-cased (0x61..0x7F
// lowered by 0x20), the bytes of two-byte characters kept. Returns false when the path is not
// cached: a candidate longer than four bytes.
bool MakeExtensionKey(const char* path, char key[ExtensionKeySize], LeadByteRule isLead);
// EXE, ICO, LNK and ICL: files whose icon is their own. Their entry holds the type's name and
// the type's icon, which a row shows until the file's own icon is known.
bool IsPerFileKey(const char key[ExtensionKeySize]);

struct ExtensionEntry {
    char key[ExtensionKeySize];
    std::uint32_t typeName;   // offset into typeNamePool; 0 = the empty name
    std::int32_t icon;        // small system icon index
};

struct ExtensionCache {
    void* (*allocate)(std::size_t size);   // zero-filled block or nullptr
    void (*release)(void* block);
    ExtensionEntry* entries;   // insertion order
    std::uint32_t entryCount;
    std::uint32_t entryCapacity;
    char* typeNamePool;   // names back to back with their NULs; byte 0 reserved
    std::uint32_t poolUsed;
    std::uint32_t poolSize;
};

constexpr std::uint32_t ExtensionEntryStep = 100;
constexpr std::uint32_t TypeNamePoolStep = 500;

// Null functions mean malloc-based defaults. Returns false (cache left empty) without memory.
bool InitExtensionCache(ExtensionCache* cache, void* (*allocate)(std::size_t), void (*release)(void*));
void ReleaseExtensionCache(ExtensionCache* cache);

// On a hit stores the entry's icon and type name (valid until the next insertion).
bool FindExtension(const ExtensionCache* cache, const char key[ExtensionKeySize], std::int32_t* icon,
                   const char** typeName);
// Appends an entry; the type name is copied (at most 259 characters). Returns false, with the
// cache unchanged, when memory cannot be had.
bool AddExtension(ExtensionCache* cache, const char key[ExtensionKeySize], std::int32_t icon, const char* typeName);
