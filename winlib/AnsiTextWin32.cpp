// The system's lead-byte rule. Any thread.
#include "winlib/AnsiTextWin32.h"
#include <windows.h>

bool IsSystemLeadByte(unsigned char byte)
{
    return IsDBCSLeadByte(byte) != FALSE;
}
