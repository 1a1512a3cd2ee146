// Narrowing names exactly, in the cross-built unit tests under Wine (the native build has no
// Win32 and skips this file). The unit tests link only the pure units, so the unit's source is
// compiled in here.
#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "filelist/rows/WideTextWin32.cpp"

namespace {

// The narrow form in the code page, or "(none)" when it has no exact one.
std::string Narrow(UINT codePage, const wchar_t* text)
{
    char out[MAX_PATH];
    std::size_t length = 0;
    if (!NarrowExactlyIn(codePage, text, out, sizeof out, &length))
        return "(none)";
    return std::string(out, length);
}

TEST(NarrowExactly, SpellsOnlyWhatTheCodePageHoldsAndComesBackTheSame)
{
    struct Case {
        UINT codePage;
        const wchar_t* text;
        const char* narrow;
    } cases[] = {
        {1252, L"caf\u00e9.txt", "caf\xe9.txt"},
        {1252, L"\u30bd", "(none)"},   // not in the code page
        {1252, L"\u0101", "(none)"},   // a best fit ("a") is no exact spelling
        {932, L"\u30bd\u30d5\u30c8", "\x83\x5c\x83\x74\x83\x67"},
        {65001, L"\u30bd\u30d5\u30c8", "\xe3\x82\xbd\xe3\x83\x95\xe3\x83\x88"},   // UTF-8 as the ANSI code page
        {65001, L"a\U00020B9F", "a\xf0\xa0\xae\x9f"},
        {65001, L"a\xd800z", "(none)"},   // an unpaired surrogate: the way back differs
    };
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(c.codePage, c.text), c.narrow) << c.codePage;
}

}   // namespace
#endif
