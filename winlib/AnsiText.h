// Stepping through ANSI texts by characters of the code page. In the double-byte code pages
// (932, 936, 949, 950) the second byte of a character may be any of "\", "/", "|", ".", so a
// scanner that looks for those bytes steps over whole characters. Pure: the code page comes in
// as its lead-byte rule (AnsiTextWin32.h has the system's).
#pragma once
#include <cstddef>

// Whether byte is the first of a two-byte character.
using LeadByteRule = bool (*)(unsigned char byte);

// A single-byte code page: no byte leads.
bool NoLeadBytes(unsigned char byte);

// Bytes of the character at text: 1, or 2 for a lead byte followed by another byte; 0 at the
// NUL. A lead byte just before the NUL counts as a character of its own.
inline std::size_t CharacterLength(const char* text, LeadByteRule isLead)
{
    if (!text[0])
        return 0;
    return isLead(static_cast<unsigned char>(text[0])) && text[1] ? 2 : 1;
}

// The longest part of text's first length bytes that ends between two characters (length
// itself when it does, otherwise one byte less). text holds at least length bytes.
std::size_t CharacterBoundary(const char* text, std::size_t length, LeadByteRule isLead);

inline bool IsPathSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Whether text's last character is "\" (a trail byte 0x5C is not).
bool EndsWithBackslash(const char* text, LeadByteRule isLead);
