// Bounded copies into fixed text buffers, for every layer. Pure.
#pragma once
#include <cstddef>
#include <string_view>

// Copies text (nullptr counts as "") into out: at most outSize - 1 characters and a NUL.
// Returns the number of characters copied; nothing is written when outSize is 0.
std::size_t CopyBounded(char* out, std::size_t outSize, std::string_view text);
inline std::size_t CopyBounded(char* out, std::size_t outSize, const char* text)
{
    return CopyBounded(out, outSize, text ? std::string_view(text) : std::string_view());
}
// The same for wide texts; outSize counts characters.
std::size_t CopyBounded(char16_t* out, std::size_t outSize, std::u16string_view text);
inline std::size_t CopyBounded(char16_t* out, std::size_t outSize, const char16_t* text)
{
    return CopyBounded(out, outSize, text ? std::u16string_view(text) : std::u16string_view());
}
// Appends text to the NUL-terminated out when it fits whole; false, out unchanged, when not.
bool AppendWhole(char* out, std::size_t outSize, const char* text);
