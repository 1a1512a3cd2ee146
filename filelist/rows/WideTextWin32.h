// Between the ANSI texts the plugin hands out and the wide texts of the file system and the
// list view.
#pragma once
#include <windows.h>
#include <cstddef>

// The ANSI text widened into out (outCount characters with the NUL, cut to fit); the length.
std::size_t WidenAnsi(const char* text, char16_t* out, std::size_t outCount);
// The wide text in the ANSI code page, when the code page spells it exactly (no character
// replaced or approximated); false otherwise. out gets at most outSize - 1 bytes and a NUL.
bool NarrowExactly(const wchar_t* text, char* out, std::size_t outSize, std::size_t* length);
// The same in the given code page (CP_ACP, or a code page's number).
bool NarrowExactlyIn(UINT codePage, const wchar_t* text, char* out, std::size_t outSize, std::size_t* length);
