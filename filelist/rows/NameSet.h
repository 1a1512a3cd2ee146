// A set of file names, so that a file that several sub-patterns match is listed once; each
// name may carry a number (an index into the caller's own table). Pure. Names are compared byte for byte (the platform reports a name the same way every time).
// One pool for the texts and one open-addressing table; nothing is allocated per name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

class NameSet {
public:
    NameSet() = default;
    NameSet(const NameSet&) = delete;
    NameSet& operator=(const NameSet&) = delete;
    ~NameSet();

    // True when the name was not in the set; it is then added. When memory runs out the name
    // is not stored and the answer is still true (listing a file twice is the lesser harm).
    bool InsertIfAbsent(std::string_view name, std::uint32_t value = 0);
    bool Contains(std::string_view name) const;
    // The number stored with the name; false when the name is not in the set.
    bool Lookup(std::string_view name, std::uint32_t* value) const;
    std::size_t Count() const { return count; }
    void Clear();   // keeps the memory for the next fill

private:
    struct Slot {
        std::uint32_t hash;
        std::uint32_t offset;   // into pool
        std::uint32_t length;   // 0: the slot is empty
        std::uint32_t value;
    };
    bool Find(std::string_view name, std::uint32_t hash, std::size_t* index) const;
    bool GrowTable();
    bool ReservePool(std::size_t extra);

    char* pool = nullptr;
    std::size_t poolUsed = 0;
    std::size_t poolSize = 0;
    Slot* table = nullptr;
    std::size_t tableSize = 0;   // a power of two
    std::size_t count = 0;
    bool hasEmptyName = false;
    std::uint32_t emptyNameValue = 0;
};
