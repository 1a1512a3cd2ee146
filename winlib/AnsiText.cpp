// Character stepping over ANSI texts.
#include "winlib/AnsiText.h"

bool NoLeadBytes(unsigned char)
{
    return false;
}

std::size_t CharacterBoundary(const char* text, std::size_t length, LeadByteRule isLead)
{
    std::size_t at = 0;
    while (at < length) {
        std::size_t next = at + CharacterLength(text + at, isLead);
        if (next == at || next > length)
            break;
        at = next;
    }
    return at;
}

bool EndsWithBackslash(const char* text, LeadByteRule isLead)
{
    bool backslash = false;
    for (std::size_t step; (step = CharacterLength(text, isLead)) != 0; text += step)
        backslash = step == 1 && *text == '\\';
    return backslash;
}
