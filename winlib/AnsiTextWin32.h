// The lead-byte rule of the process's ANSI code page.
#pragma once
#include "winlib/AnsiText.h"

// IsDBCSLeadByte: the double-byte code pages' lead bytes; none in single-byte code pages and in
// UTF-8 (65001), whose multi-byte sequences never contain ASCII bytes.
bool IsSystemLeadByte(unsigned char byte);
