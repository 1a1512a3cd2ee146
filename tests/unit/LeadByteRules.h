// Lead-byte rules for the tests of the text scanners: code page 932's, the double-byte code
// page whose second bytes include "\" (0x5C), "|" (0x7C) and the letters.
#pragma once

inline bool ShiftJisLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The byte strings of the names the tests use: "\x83\x5C" is the katakana So, "\x95\x5C" a
// kanji (to show), "\x83\x7C" the katakana Po.
