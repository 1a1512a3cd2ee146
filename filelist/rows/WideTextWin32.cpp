// ANSI and wide texts. Any thread.
#include "filelist/rows/WideTextWin32.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wide texts are UTF-16");

std::size_t WidenAnsi(const char* text, char16_t* out, std::size_t outCount)
{
    if (!out || outCount == 0)
        return 0;
    // The usual text is plain ASCII, the same in every ANSI code page: no conversion call.
    std::size_t ascii = 0;
    const char* source = text ? text : "";
    while (ascii + 1 < outCount && static_cast<unsigned char>(source[ascii]) - 1u < 0x7Fu) {
        out[ascii] = static_cast<char16_t>(source[ascii]);
        ++ascii;
    }
    if (!source[ascii]) {
        out[ascii] = 0;
        return ascii;
    }
    auto* wide = reinterpret_cast<wchar_t*>(out);
    int written = MultiByteToWideChar(CP_ACP, 0, text ? text : "", -1, wide, static_cast<int>(outCount));
    if (written > 0)
        return static_cast<std::size_t>(written - 1);
    // Too long for out: as much as fits.
    int length = text ? lstrlenA(text) : 0;
    written = MultiByteToWideChar(CP_ACP, 0, text ? text : "", length, wide, static_cast<int>(outCount - 1));
    std::size_t kept = written > 0 ? static_cast<std::size_t>(written) : 0;
    out[kept] = 0;
    return kept;
}

bool NarrowExactly(const wchar_t* text, char* out, std::size_t outSize, std::size_t* length)
{
    return NarrowExactlyIn(CP_ACP, text, out, outSize, length);
}

bool NarrowExactlyIn(UINT codePage, const wchar_t* text, char* out, std::size_t outSize, std::size_t* length)
{
    if (!out || outSize == 0)
        return false;
    std::size_t ascii = 0;   // the usual name: plain ASCII is the same in every ANSI code page
    while (text[ascii] && text[ascii] < 0x80 && ascii + 1 < outSize) {
        out[ascii] = static_cast<char>(text[ascii]);
        ++ascii;
    }
    if (!text[ascii]) {
        out[ascii] = 0;
        *length = ascii;
        return true;
    }
    // UTF-8 (65001 can be the ANSI code page) takes neither WC_NO_BEST_FIT_CHARS nor a
    // default-character pointer: WideCharToMultiByte fails with them. There the way back alone
    // shows a replaced character (an unpaired surrogate becomes U+FFFD).
    UINT actual = codePage == CP_ACP ? GetACP() : codePage;
    bool unicode = actual == CP_UTF8;
    BOOL replaced = FALSE;
    int bytes = WideCharToMultiByte(actual, unicode ? 0 : WC_NO_BEST_FIT_CHARS, text, -1, out,
                                    static_cast<int>(outSize), nullptr, unicode ? nullptr : &replaced);
    if (bytes <= 0 || replaced) {
        out[0] = 0;
        return false;
    }
    // The way back must give the same text (some code pages map several characters to one).
    wchar_t back[MAX_PATH];
    int units = MultiByteToWideChar(actual, MB_ERR_INVALID_CHARS, out, -1, back, MAX_PATH);
    if (units <= 0 || lstrcmpW(back, text) != 0) {
        out[0] = 0;
        return false;
    }
    *length = static_cast<std::size_t>(bytes - 1);
    return true;
}
