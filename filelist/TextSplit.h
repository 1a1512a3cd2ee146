// Taking a path-and-pattern text apart into the folder and the pattern list, and splitting a
// pattern list into its sub-patterns. Pure; runs on whichever thread calls it.
#pragma once
#include <string_view>
#include "filelist/FileListTypes.h"
#include "winlib/AnsiText.h"

// The plugin's upper-casing of one byte: 0x61 to 0x7F lowered by 0x20 (a to z and the five
// bytes after them), every other byte as it is. Drive letters and extension keys use it.
constexpr char RaisedByte(char c)
{
    return static_cast<unsigned char>(c) >= 0x61 && static_cast<unsigned char>(c) <= 0x7F ? static_cast<char>(c - 0x20)
                                                                                          : c;
}

// Applies a list text to a control's folder and pattern (both PathBufferSize bytes). "/" counts
// as "\" (the folder is stored with backslashes only), and the text is read by characters of
// the code page (isLead): null or empty: the drive list (folder emptied, pattern kept); no
// separator: pattern only; ending with a separator: folder only; otherwise split after the last
// separator. A text that starts with its only separator counts without it. A lower-case first
// folder character is raised. Returns false, changing nothing, when the part to store exceeds
// 259 characters.
bool ApplyListText(const char* text, char* folder, char* pattern, LeadByteRule isLead);

// Whether the folder text holds exactly one backslash (a drive root such as C:\).
bool HasOneBackslash(const char* folder, LeadByteRule isLead);

// At most this many sub-patterns fit in a pattern of PathBufferSize - 1 characters.
constexpr int MaxSubPatterns = PathBufferSize / 2;

// Splits a pattern list at ';'. The list ends at the first empty sub-pattern, so ";*.txt"
// yields none and "*.txt;;*.doc" only "*.txt". Stores at most max views (into pattern) in out
// and returns how many it stored. A trail byte is never taken for ';'.
int SplitPatternList(const char* pattern, std::string_view* out, int max, LeadByteRule isLead);
