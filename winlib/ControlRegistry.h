// Maps control numbers to ControlSlots. Pure: memory comes from the allocator it is given.
//
// Fixed numbers 0 .. MaxFixedNumber index a table that starts with `fixedCount` slots and
// grows to the number plus 50; a fixed slot is in use while its window is set and is
// zero-filled on release. The number -1 asks for a dynamic slot: it gets a number from
// DynamicNumberBase upward that is never handed out again while the registry lives, so a
// released number is recognised as stale and never reaches freed memory.
// Slots never move while they are in use.
#pragma once
#include <cstddef>
#include <cstdint>
#include "winlib/ControlSlot.h"
#include "winlib/GrowBlock.h"

using RegistryAllocator = BlockMemory;   // zero-filled blocks

constexpr std::int32_t MaxFixedNumber = 0xFFFF;
constexpr std::int32_t DynamicNumberBase = 0x10000000;
constexpr std::int32_t FixedGrowth = 50;

// No constructor or destructor: a module-wide registry is set up by Init and torn down by
// Shutdown, never by static construction.
struct ControlRegistry {
    bool Init(RegistryAllocator allocator, std::int32_t fixedCount);
    void Shutdown();   // frees every slot; registered windows are the caller's business

    // The slot for a fixed number (allocated on first use, possibly in use already), or a
    // new dynamic slot for -1 with its number in `number`. nullptr for any other number or
    // when memory cannot be had.
    ControlSlot* Acquire(std::int32_t number);
    ControlSlot* LookUp(std::int32_t number) const;   // nullptr unless registered
    bool Exists(std::int32_t number) const { return LookUp(number) != nullptr; }
    void Release(ControlSlot* slot);   // fixed: zero-filled; dynamic: unlinked and freed

    // Fixed slots in number order, then dynamic ones in creation order. The visitor may
    // release the slot it is given.
    void ForEach(void (*visit)(ControlSlot* slot, void* context), void* context);

    static bool IsDynamicNumber(std::int32_t number) { return number >= DynamicNumberBase; }

    struct DynamicSlot;
    RegistryAllocator memory;
    ControlSlot** fixedSlots;   // fixedSize entries, each allocated on first use
    std::int32_t fixedSize;
    DynamicSlot* firstDynamic;
    DynamicSlot* lastDynamic;
    std::int32_t nextDynamicNumber;
    std::uint32_t visitGeneration;
    bool ready;
};
