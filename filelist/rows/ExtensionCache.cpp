// Extension keys and the cache of type names and icons by key.
#include "filelist/rows/ExtensionCache.h"
#include "filelist/TextSplit.h"
#include "winlib/GrowBlock.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t MaxTypeNameLength = 259;

void* DefaultAllocate(std::size_t size)
{
    return std::calloc(1, size);
}
void DefaultRelease(void* block)
{
    std::free(block);
}

std::size_t BoundedLength(const char* text, std::size_t limit)
{
    std::size_t length = 0;
    while (length < limit && text[length])
        ++length;
    return length;
}

bool KeyEquals(const char* a, const char* b)
{
    return std::memcmp(a, b, ExtensionKeySize) == 0;
}

BlockMemory MemoryOf(const ExtensionCache* cache)
{
    return BlockMemory{cache->allocate, cache->release};
}

}   // namespace

bool MakeExtensionKey(const char* path, char key[ExtensionKeySize], LeadByteRule isLead)
{
    if (!path)
        path = "";
    const char* candidate = path;
    for (const char* c = path; *c; c += CharacterLength(c, isLead))
        if (*c == '.')
            candidate = c + 1;
    std::size_t length = std::strlen(candidate);
    if (length > ExtensionKeySize)
        return false;
    std::memset(key, 0, ExtensionKeySize);
    for (std::size_t i = 0, step; (step = CharacterLength(candidate + i, isLead)) != 0; i += step) {
        key[i] = step == 1 ? RaisedByte(candidate[i]) : candidate[i];   // two-byte characters stay as they are
        if (step == 2)
            key[i + 1] = candidate[i + 1];
    }
    return true;
}

bool IsPerFileKey(const char key[ExtensionKeySize])
{
    static const char perFile[][ExtensionKeySize] = {
        {'E', 'X', 'E', 0}, {'I', 'C', 'O', 0}, {'L', 'N', 'K', 0}, {'I', 'C', 'L', 0}};
    for (const char* candidate : perFile) {
        if (KeyEquals(key, candidate))
            return true;
    }
    return false;
}

bool InitExtensionCache(ExtensionCache* cache, void* (*allocate)(std::size_t), void (*release)(void*))
{
    std::memset(cache, 0, sizeof *cache);
    cache->allocate = allocate ? allocate : DefaultAllocate;
    cache->release = release ? release : DefaultRelease;
    cache->entries = static_cast<ExtensionEntry*>(cache->allocate(ExtensionEntryStep * sizeof(ExtensionEntry)));
    cache->typeNamePool = static_cast<char*>(cache->allocate(TypeNamePoolStep));
    if (!cache->entries || !cache->typeNamePool) {
        ReleaseExtensionCache(cache);
        return false;
    }
    cache->entryCapacity = ExtensionEntryStep;
    cache->poolSize = TypeNamePoolStep;
    cache->poolUsed = 1;   // offset 0 reads as the empty name
    return true;
}

void ReleaseExtensionCache(ExtensionCache* cache)
{
    if (cache->release) {
        cache->release(cache->entries);
        cache->release(cache->typeNamePool);
    }
    cache->entries = nullptr;
    cache->typeNamePool = nullptr;
    cache->entryCount = cache->entryCapacity = 0;
    cache->poolUsed = cache->poolSize = 0;
}

bool FindExtension(const ExtensionCache* cache, const char key[ExtensionKeySize], std::int32_t* icon,
                   const char** typeName)
{
    for (std::uint32_t i = 0; i < cache->entryCount; ++i) {
        const ExtensionEntry& entry = cache->entries[i];
        if (KeyEquals(entry.key, key)) {
            *icon = entry.icon;
            *typeName = cache->typeNamePool + entry.typeName;
            return true;
        }
    }
    return false;
}

bool AddExtension(ExtensionCache* cache, const char key[ExtensionKeySize], std::int32_t icon, const char* typeName)
{
    if (!cache->entries || !cache->typeNamePool)
        return false;
    std::size_t nameLength = typeName ? BoundedLength(typeName, MaxTypeNameLength) : 0;
    std::uint32_t poolNeeded = nameLength ? static_cast<std::uint32_t>(nameLength + 1) : 0;

    // Take all memory first, so that a failure leaves the cache as it was.
    if (cache->entryCount == cache->entryCapacity) {
        std::uint32_t capacity = cache->entryCapacity + ExtensionEntryStep;
        if (!Regrow(MemoryOf(cache), cache->entries, cache->entryCount, capacity))
            return false;
        cache->entryCapacity = capacity;
    }
    if (cache->poolUsed + poolNeeded > cache->poolSize) {
        std::uint32_t size = cache->poolSize;
        while (cache->poolUsed + poolNeeded > size)
            size += TypeNamePoolStep;
        if (!Regrow(MemoryOf(cache), cache->typeNamePool, cache->poolUsed, size))
            return false;
        cache->poolSize = size;
    }

    ExtensionEntry& entry = cache->entries[cache->entryCount++];
    std::memcpy(entry.key, key, ExtensionKeySize);
    entry.icon = icon;
    entry.typeName = 0;
    if (nameLength) {
        entry.typeName = cache->poolUsed;
        std::memcpy(cache->typeNamePool + cache->poolUsed, typeName, nameLength);
        cache->typeNamePool[cache->poolUsed + nameLength] = 0;
        cache->poolUsed += poolNeeded;
    }
    return true;
}
