#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "actions/NumberRounding.h"

TEST(NumberRounding, HalvesGoToTheEvenNeighbour)
{
    struct {
        double value;
        std::int32_t rounded;
    } cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {0.5, 0},
        {1.5, 2},
        {2.4999, 2},
        {2.5001, 3},
        {-0.4, 0},
        {7, 7},
        {2147483647.0, 2147483647},
        {-2147483648.0, -2147483647 - 1},
        {2147483648.0, 0},
        {1e300, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},   // out of range
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundToInt32(c.value), c.rounded) << c.value;
}

TEST(NumberRounding, HandlesAcceptSignedAndUnsignedForms)
{
    EXPECT_EQ(RoundToHandle(4660.5), 4660);
    EXPECT_EQ(RoundToHandle(-1.0), -1);
    EXPECT_EQ(RoundToHandle(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(RoundToHandle(1e30), 0);
    EXPECT_EQ(static_cast<std::uintptr_t>(RoundToHandle(4294967295.0)), static_cast<std::uintptr_t>(4294967295u));
}
