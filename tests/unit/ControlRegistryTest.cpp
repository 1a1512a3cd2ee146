#include "winlib/ControlRegistry.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>

namespace {

int liveBlocks = 0;
bool failNextAllocation = false;

void* CountingAllocate(std::size_t size)
{
    if (failNextAllocation) {
        failNextAllocation = false;
        return nullptr;
    }
    ++liveBlocks;
    return std::calloc(1, size);
}

void CountingRelease(void* block)
{
    if (block) {
        --liveBlocks;
        std::free(block);
    }
}

class ControlRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        liveBlocks = 0;
        failNextAllocation = false;
        ASSERT_TRUE(registry.Init({CountingAllocate, CountingRelease}, 50));
    }
    void TearDown() override
    {
        registry.Shutdown();
        EXPECT_EQ(liveBlocks, 0) << "every block is freed at shutdown";
    }
    ControlSlot* Register(std::int32_t number, WindowRef window)
    {
        ControlSlot* slot = registry.Acquire(number);
        if (slot)
            slot->window = window;
        return slot;
    }
    ControlRegistry registry{};
};

TEST_F(ControlRegistryTest, DynamicNumberLifeCycle)
{
    ControlSlot* slot = Register(AnyControlNumber, 0x1234);
    ASSERT_NE(slot, nullptr);
    std::int32_t number = slot->number;
    EXPECT_NE(number, 0);
    EXPECT_GT(number, MaxFixedNumber) << "never in the fixed range";
    EXPECT_TRUE(ControlRegistry::IsDynamicNumber(number));
    EXPECT_EQ(registry.LookUp(number), slot);
    EXPECT_TRUE(registry.Exists(number));

    registry.Release(slot);
    EXPECT_FALSE(registry.Exists(number)) << "a released number is stale";
    EXPECT_EQ(registry.LookUp(number), nullptr);

    ControlSlot* again = Register(AnyControlNumber, 0x1234);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->number, number) << "a released number is not handed out again";
    EXPECT_FALSE(registry.Exists(number));
}

TEST_F(ControlRegistryTest, DynamicSlotExistsBeforeItsWindowIsSet)
{
    ControlSlot* slot = registry.Acquire(AnyControlNumber);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->window, 0u);
    EXPECT_EQ(registry.LookUp(slot->number), slot);
}

TEST_F(ControlRegistryTest, ManyDynamicNumbersAreDistinctAndReleasedIndependently)
{
    std::vector<ControlSlot*> slots;
    for (int i = 0; i < 20; ++i)
        slots.push_back(Register(AnyControlNumber, 0x100 + i));
    std::vector<std::int32_t> numbers;
    for (auto* s : slots)
        numbers.push_back(s->number);
    for (std::size_t i = 0; i < slots.size(); i += 2)
        registry.Release(slots[i]);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(registry.Exists(numbers[i]), i % 2 == 1) << "number " << i;
        if (i % 2 == 1) {
            EXPECT_EQ(registry.LookUp(numbers[i])->window, 0x100u + i);
        }
    }
    for (std::size_t i = 0; i < numbers.size(); ++i)
        for (std::size_t j = i + 1; j < numbers.size(); ++j)
            EXPECT_NE(numbers[i], numbers[j]);
}

TEST_F(ControlRegistryTest, FixedSlotIsInUseWhileItsWindowIsSet)
{
    ControlSlot* slot = registry.Acquire(7);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->number, 7);
    EXPECT_FALSE(registry.Exists(7)) << "not in use before a window is set";
    slot->window = 0x55;
    slot->textColour = -1;
    EXPECT_EQ(registry.LookUp(7), slot);
    EXPECT_EQ(registry.Acquire(7), slot) << "the same number gives the same slot";

    registry.Release(slot);
    EXPECT_FALSE(registry.Exists(7));
    ControlSlot* reused = registry.Acquire(7);
    EXPECT_EQ(reused->window, 0u);
    EXPECT_EQ(reused->textColour, 0) << "a released fixed slot is zero-filled";
}

TEST_F(ControlRegistryTest, FixedNumbersGrowTheTableWithoutMovingSlots)
{
    ControlSlot* low = Register(0, 0x10);
    ControlSlot* high = Register(49, 0x11);
    ControlSlot* beyond = Register(120, 0x12);
    ASSERT_NE(beyond, nullptr);
    EXPECT_GE(registry.fixedSize, 170);
    EXPECT_EQ(registry.LookUp(0), low);
    EXPECT_EQ(registry.LookUp(49), high);
    EXPECT_EQ(registry.LookUp(120), beyond);
    EXPECT_EQ(registry.LookUp(121), nullptr);
}

TEST_F(ControlRegistryTest, RefusesNumbersOutsideBothRanges)
{
    const std::int32_t refused[] = {-2, -65535, MaxFixedNumber + 1, INT32_MIN};
    for (std::int32_t number : refused)
        EXPECT_EQ(registry.Acquire(number), nullptr) << number;
    const std::int32_t unknown[] = {-1, 0, 50, MaxFixedNumber, DynamicNumberBase, INT32_MAX, -7};
    for (std::int32_t number : unknown)
        EXPECT_EQ(registry.LookUp(number), nullptr) << number;
}

TEST_F(ControlRegistryTest, FailedAllocationLeavesNothingRegistered)
{
    failNextAllocation = true;
    EXPECT_EQ(registry.Acquire(AnyControlNumber), nullptr);
    failNextAllocation = true;
    EXPECT_EQ(registry.Acquire(500), nullptr) << "growing the table fails";
    EXPECT_EQ(registry.LookUp(500), nullptr);
    EXPECT_NE(Register(AnyControlNumber, 1), nullptr) << "the registry still works";
}

struct Visit {
    ControlRegistry* registry;
    std::vector<WindowRef> seen;
    ControlSlot* releaseAlso = nullptr;
};

TEST_F(ControlRegistryTest, ForEachVisitsFixedThenDynamicAndToleratesReleases)
{
    ControlSlot* d1 = Register(AnyControlNumber, 0xD1);
    ControlSlot* d2 = Register(AnyControlNumber, 0xD2);
    std::int32_t n1 = d1->number, n2 = d2->number;
    Register(AnyControlNumber, 0xD3);
    Register(3, 0xF3);
    Register(1, 0xF1);
    registry.Acquire(2);   // acquired but never given a window: not in use

    Visit visit{&registry, {}, d2};
    registry.ForEach(
        [](ControlSlot* slot, void* context) {
            auto* v = static_cast<Visit*>(context);
            v->seen.push_back(slot->window);
            if (slot->window == 0xD1) {   // releases itself and the next one
                v->registry->Release(v->releaseAlso);
                v->registry->Release(slot);
            }
        },
        &visit);
    EXPECT_EQ(visit.seen, (std::vector<WindowRef>{0xF1, 0xF3, 0xD1, 0xD3}));
    EXPECT_FALSE(registry.Exists(n1));
    EXPECT_FALSE(registry.Exists(n2));
}

// A module that is unloaded and loaded again shuts its registry down and starts it anew: nothing
// of the first life is found, no block stays, and numbers are handed out again.
TEST(ControlRegistryInit, ShutdownForgetsEverythingAndANewStartWorks)
{
    liveBlocks = 0;
    ControlRegistry windows{};
    for (int life = 0; life < 2; ++life) {
        ASSERT_TRUE(windows.Init({CountingAllocate, CountingRelease}, 16));
        EXPECT_FALSE(windows.Exists(0)) << "life " << life;
        ControlSlot* fixed = windows.Acquire(0);
        ASSERT_NE(fixed, nullptr);
        fixed->window = 0x99;
        ControlSlot* dynamic = windows.Acquire(-1);
        ASSERT_NE(dynamic, nullptr);
        dynamic->window = 0x98;
        const std::int32_t number = dynamic->number;
        EXPECT_TRUE(windows.Exists(0));
        EXPECT_TRUE(windows.Exists(number));
        windows.Shutdown();
        EXPECT_EQ(windows.LookUp(0), nullptr) << "life " << life;
        EXPECT_EQ(windows.LookUp(number), nullptr) << "life " << life;
        EXPECT_EQ(liveBlocks, 0) << "life " << life;
    }
}

}   // namespace
