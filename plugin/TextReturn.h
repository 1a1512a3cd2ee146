// The text-return protocol shared by the information exports.
#pragma once
#include <cstdint>

// When *size is at least the text's length, copies the text and a NUL into buffer (which has
// room for *size + 1 bytes) and returns the length; *size stays. Otherwise stores the length
// at *size, leaves buffer alone and returns -1. A null text counts as the empty text.
std::int32_t ReturnText(const char* text, char* buffer, std::int32_t* size) noexcept;
