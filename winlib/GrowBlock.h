// Growing arrays for every layer: an array moves to a larger zero-filled block from the
// allocator its owner names, keeping what it holds. Pure.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

struct BlockMemory {
    void* (*allocate)(std::size_t size);   // zero-filled, nullptr on failure
    void (*release)(void* block);
};

// The C heap, for memory that lives with one list or one fill (calloc and free).
extern const BlockMemory CHeapMemory;

// Moves items to a block of newCapacity items, keeping the first used (used <= newCapacity);
// false, with items unchanged, when memory cannot be had.
template <typename T> bool Regrow(const BlockMemory& memory, T*& items, std::size_t used, std::size_t newCapacity)
{
    if (newCapacity > SIZE_MAX / sizeof(T))
        return false;
    T* grown = static_cast<T*>(memory.allocate(newCapacity * sizeof(T)));
    if (!grown)
        return false;
    if (items) {
        if (used)
            std::memcpy(static_cast<void*>(grown), static_cast<const void*>(items), used * sizeof(T));
        memory.release(items);
    }
    items = grown;
    return true;
}

// Room for needed items: the capacity doubles from first until it holds them.
template <typename T> bool Reserve(const BlockMemory& memory, T*& items, std::size_t& capacity, std::size_t used,
                                   std::size_t needed, std::size_t first)
{
    if (needed <= capacity)
        return true;
    std::size_t grown = capacity ? capacity : first;
    while (grown < needed) {
        if (grown > SIZE_MAX / 2)
            return false;
        grown *= 2;
    }
    if (!Regrow(memory, items, used, grown))
        return false;
    capacity = grown;
    return true;
}
