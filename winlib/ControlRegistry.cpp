// The control registry: number allocation, lookup, existence and release. Pure.
// Runs on the thread that owns the windows; nothing is locked.
#include "winlib/ControlRegistry.h"
#include <cstring>

struct ControlRegistry::DynamicSlot {
    ControlSlot slot;   // first, so a ControlSlot* of a dynamic slot is its DynamicSlot*
    DynamicSlot* next;
    DynamicSlot* previous;
    std::uint32_t visitMark;   // ForEach: the pass that visited it last
};

namespace {

bool GrowFixed(ControlRegistry& registry, std::int32_t size)
{
    if (!Regrow(registry.memory, registry.fixedSlots, static_cast<std::size_t>(registry.fixedSize),
                static_cast<std::size_t>(size)))
        return false;
    registry.fixedSize = size;
    return true;
}

bool NumberInUse(const ControlRegistry& registry, std::int32_t number)
{
    for (auto* d = registry.firstDynamic; d; d = d->next)
        if (d->slot.number == number)
            return true;
    return false;
}

std::int32_t NextDynamicNumber(ControlRegistry& registry)
{
    // Numbers are not reused; after two thousand million creations the count starts again
    // and passes over any number that is still alive.
    for (;;) {
        std::int32_t number = registry.nextDynamicNumber;
        registry.nextDynamicNumber = number == INT32_MAX ? DynamicNumberBase : number + 1;
        if (!NumberInUse(registry, number))
            return number;
    }
}

}   // namespace

bool ControlRegistry::Init(RegistryAllocator allocator, std::int32_t fixedCount)
{
    if (ready)
        return true;
    memory = allocator;
    fixedSlots = nullptr;
    fixedSize = 0;
    firstDynamic = lastDynamic = nullptr;
    nextDynamicNumber = DynamicNumberBase;
    visitGeneration = 0;
    if (fixedCount < 1 || !GrowFixed(*this, fixedCount))
        return false;
    ready = true;
    return true;
}

void ControlRegistry::Shutdown()
{
    if (!ready)
        return;
    for (std::int32_t i = 0; i < fixedSize; ++i)
        memory.release(fixedSlots[i]);
    memory.release(fixedSlots);
    for (auto* d = firstDynamic; d;) {
        auto* next = d->next;
        memory.release(d);
        d = next;
    }
    fixedSlots = nullptr;
    fixedSize = 0;
    firstDynamic = lastDynamic = nullptr;
    ready = false;
}

ControlSlot* ControlRegistry::Acquire(std::int32_t number)
{
    if (!ready)
        return nullptr;
    if (number == AnyControlNumber) {
        auto* d = static_cast<DynamicSlot*>(memory.allocate(sizeof(DynamicSlot)));
        if (!d)
            return nullptr;
        std::memset(d, 0, sizeof *d);
        d->slot.number = NextDynamicNumber(*this);
        d->previous = lastDynamic;
        if (lastDynamic)
            lastDynamic->next = d;
        else
            firstDynamic = d;
        lastDynamic = d;
        return &d->slot;
    }
    if (number < 0 || number > MaxFixedNumber)
        return nullptr;
    if (number >= fixedSize && !GrowFixed(*this, number + FixedGrowth))
        return nullptr;
    if (!fixedSlots[number]) {
        auto* slot = static_cast<ControlSlot*>(memory.allocate(sizeof(ControlSlot)));
        if (!slot)
            return nullptr;
        std::memset(slot, 0, sizeof *slot);
        fixedSlots[number] = slot;
    }
    fixedSlots[number]->number = number;
    return fixedSlots[number];
}

ControlSlot* ControlRegistry::LookUp(std::int32_t number) const
{
    if (!ready)
        return nullptr;
    if (number >= 0 && number < fixedSize) {
        ControlSlot* slot = fixedSlots[number];
        return slot && slot->window ? slot : nullptr;
    }
    if (!IsDynamicNumber(number))
        return nullptr;
    for (auto* d = firstDynamic; d; d = d->next)
        if (d->slot.number == number)
            return &d->slot;
    return nullptr;
}

void ControlRegistry::Release(ControlSlot* slot)
{
    if (!ready || !slot)
        return;
    for (std::int32_t i = 0; i < fixedSize; ++i)
        if (fixedSlots[i] == slot) {
            std::memset(slot, 0, sizeof *slot);
            return;
        }
    for (auto* d = firstDynamic; d; d = d->next)
        if (&d->slot == slot) {
            (d->previous ? d->previous->next : firstDynamic) = d->next;
            (d->next ? d->next->previous : lastDynamic) = d->previous;
            memory.release(d);
            return;
        }
}

void ControlRegistry::ForEach(void (*visit)(ControlSlot* slot, void* context), void* context)
{
    if (!ready || !visit)
        return;
    for (std::int32_t i = 0; i < fixedSize; ++i)   // fixed slots are never freed, only emptied
        if (fixedSlots[i] && fixedSlots[i]->window)
            visit(fixedSlots[i], context);
    // The visitor may release any slot (destroying a window can take its children along),
    // so each step starts again from the list's head and takes the first unvisited slot.
    std::uint32_t mark = ++visitGeneration;
    for (;;) {
        DynamicSlot* d = firstDynamic;
        while (d && d->visitMark == mark)
            d = d->next;
        if (!d)
            return;
        d->visitMark = mark;
        visit(&d->slot, context);
    }
}
