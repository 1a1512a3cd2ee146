// Cell texts that do not need the platform: the Size text and the attribute letters.
// Pure; both write into caller buffers and are called once per cell during a fill.
#pragma once
#include <cstddef>
#include <cstdint>

// "18014398509481983 KB" (2^64 >> 10) and the NUL fit.
constexpr std::size_t SizeTextSize = 24;
// Ten letters and the NUL.
constexpr std::size_t AttributeTextSize = 11;

struct AttributeLetter {
    char letter;
    std::uint32_t mask;
};
constexpr int AttributeLetterCount = 10;
// The platform's attribute bits (checked in CellTextWin32).
inline constexpr AttributeLetter attributeLetters[AttributeLetterCount] = {
    {'R', 0x1},  {'H', 0x2},   {'S', 0x4},   {'D', 0x10},   {'A', 0x20},
    {'N', 0x80}, {'T', 0x100}, {'C', 0x800}, {'O', 0x1000}, {'E', 0x4000},
};

// Whole KB: rounded up below 1 GiB, rounded down from 1 GiB on; "0 KB" for 0.
// Writes at most outSize bytes, always NUL-terminated; returns the length written.
int FormatSizeText(std::uint64_t size, char* out, std::size_t outSize);

// The letters of "RHSDANTCOE" whose attribute is set, in that order; other bits are ignored.
int FormatAttributeText(std::uint32_t attributes, char* out, std::size_t outSize);
