// Byte-exact set of names: FNV-1a hashes, linear probing, the table kept at most half full.
#include "filelist/rows/NameSet.h"
#include "winlib/GrowBlock.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t InitialTableSize = 1024;
constexpr std::size_t InitialPoolSize = 16384;

std::uint32_t HashName(std::string_view name)
{
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

}   // namespace

NameSet::~NameSet()
{
    std::free(pool);
    std::free(table);
}

void NameSet::Clear()
{
    if (table)
        std::memset(table, 0, tableSize * sizeof(Slot));
    poolUsed = 0;
    count = 0;
    hasEmptyName = false;
}

bool NameSet::Find(std::string_view name, std::uint32_t hash, std::size_t* index) const
{
    std::size_t mask = tableSize - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = table[i];
        if (slot.length == 0) {
            *index = i;
            return false;
        }
        if (slot.hash == hash && slot.length == name.size() &&
            std::memcmp(pool + slot.offset, name.data(), name.size()) == 0) {
            *index = i;
            return true;
        }
    }
}

bool NameSet::Contains(std::string_view name) const
{
    std::uint32_t value;
    return Lookup(name, &value);
}

bool NameSet::Lookup(std::string_view name, std::uint32_t* value) const
{
    if (name.empty()) {
        *value = emptyNameValue;
        return hasEmptyName;
    }
    std::size_t index;
    if (!table || !Find(name, HashName(name), &index))
        return false;
    *value = table[index].value;
    return true;
}

bool NameSet::GrowTable()
{
    std::size_t newSize = tableSize ? tableSize * 2 : InitialTableSize;
    Slot* grown = static_cast<Slot*>(std::calloc(newSize, sizeof(Slot)));
    if (!grown)
        return false;
    std::size_t mask = newSize - 1;
    for (std::size_t i = 0; i < tableSize; ++i) {
        const Slot& slot = table[i];
        if (slot.length == 0)
            continue;
        std::size_t j = slot.hash & mask;
        while (grown[j].length != 0)
            j = (j + 1) & mask;
        grown[j] = slot;
    }
    std::free(table);
    table = grown;
    tableSize = newSize;
    return true;
}

bool NameSet::ReservePool(std::size_t extra)
{
    return Reserve(CHeapMemory, pool, poolSize, poolUsed, poolUsed + extra, InitialPoolSize);
}

bool NameSet::InsertIfAbsent(std::string_view name, std::uint32_t value)
{
    if (name.empty()) {   // kept aside: a length of 0 marks an empty slot
        if (hasEmptyName)
            return false;
        hasEmptyName = true;
        emptyNameValue = value;
        ++count;
        return true;
    }
    if (name.size() > UINT32_MAX)
        return true;
    if ((count + 1) * 2 > tableSize && !GrowTable() && count + 1 >= tableSize)
        return true;   // no memory and no free slot left
    std::uint32_t hash = HashName(name);
    std::size_t index;
    if (Find(name, hash, &index))
        return false;
    if (!ReservePool(name.size()))
        return true;
    std::memcpy(pool + poolUsed, name.data(), name.size());
    table[index] = Slot{hash, static_cast<std::uint32_t>(poolUsed), static_cast<std::uint32_t>(name.size()), value};
    poolUsed += name.size();
    ++count;
    return true;
}
