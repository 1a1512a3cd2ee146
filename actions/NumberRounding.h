// Lua numbers to integers: nearest integer, halves to the even neighbour.
#pragma once
#include <cmath>
#include <cstdint>

// Values outside the 32-bit range (and NaN) give 0.
inline std::int32_t RoundToInt32(double value)
{
    double rounded = std::nearbyint(value);   // default rounding mode: ties to even
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        return 0;
    return static_cast<std::int32_t>(rounded);
}

// A window handle given as a number: signed or unsigned pointer-sized values are accepted,
// anything else (and NaN) gives 0.
inline std::intptr_t RoundToHandle(double value)
{
    double rounded = std::nearbyint(value);
    constexpr double Limit = static_cast<double>(sizeof(std::intptr_t) * 8 - 1);
    double span = std::ldexp(1.0, static_cast<int>(Limit));   // 2^(bits-1)
    if (!(rounded >= -span && rounded < 2.0 * span))
        return 0;
    if (rounded >= span)   // unsigned form of a handle with the high bit set
        return static_cast<std::intptr_t>(static_cast<std::uintptr_t>(rounded));
    return static_cast<std::intptr_t>(rounded);
}
