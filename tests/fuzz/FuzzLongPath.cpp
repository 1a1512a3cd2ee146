// libFuzzer target: composing long paths from any text. A composed path carries the long
// prefix, only backslashes, no empty, "." or ".." segment after its root, and composes to
// itself again; its plain form composes back to it.
#include <cstdint>
#include <string>

#include "filelist/rows/ShortNames.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

std::u16string WideText(FuzzInput& input)
{
    // Each byte picks a character from a small alphabet rich in separators and dots, or one
    // of the whole range.
    static const char16_t alphabet[] = u"\\/.:?CcaUN ~\u0416";
    std::u16string text;
    std::size_t length = input.Below(600);
    for (std::size_t i = 0; i < length && !input.Empty(); ++i) {
        std::uint8_t pick = input.Byte();
        text += pick < 224 ? alphabet[pick % (sizeof alphabet / sizeof *alphabet - 1)]
                           : static_cast<char16_t>(input.Below(0x10000) | 1);
    }
    return text;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::u16string path = WideText(input);
    const std::size_t room = 1 + input.Below(EntryPathSize);
    auto out = std::make_unique<char16_t[]>(room);
    if (!ComposeLongPath(path, out.get(), room)) {
        Check(out[0] == 0);
        return 0;
    }
    const std::u16string composed(out.get());
    Check(composed.size() < room);
    Check(composed.compare(0, 4, u"\\\\?\\") == 0);
    auto again = std::make_unique<char16_t[]>(EntryPathSize * 2);
    Check(ComposeLongPath(composed, again.get(), EntryPathSize * 2) && composed == again.get());
    if (path.compare(0, 4, u"\\\\?\\") == 0)
        return 0;   // taken as it is
    Check(composed.find(u'/') == std::u16string::npos);
    const std::size_t rootEnd = composed.compare(0, 8, u"\\\\?\\UNC\\") == 0
        ? composed.find(u'\\', composed.find(u'\\', 8) + 1) + 1
        : 7;   // \\?\C:\ .
    Check(rootEnd <= composed.size() && composed[rootEnd - 1] == u'\\');
    for (std::size_t at = rootEnd; at < composed.size();) {
        std::size_t end = composed.find(u'\\', at);
        std::u16string segment = composed.substr(at, end == std::u16string::npos ? std::u16string::npos : end - at);
        Check(!segment.empty() && segment != u"." && segment != u"..");
        at = end == std::u16string::npos ? composed.size() : end + 1;
    }
    auto plain = std::make_unique<char16_t[]>(EntryPathSize * 2);
    Check(PlainPathOf(composed, plain.get(), EntryPathSize * 2));
    Check(ComposeLongPath(plain.get(), again.get(), EntryPathSize * 2) && composed == again.get());
    return 0;
}
