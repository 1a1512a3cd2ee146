// libFuzzer target: the text-return protocol of the information exports with any text, any
// size the host passes (negative too) and with or without a buffer of exactly that room.
#include <cstdint>
#include <string>

#include "plugin/TextReturn.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::uint8_t mode = input.Byte();
    std::int32_t asked = input.Int32();
    if (mode & 4)
        asked %= 4096;   // mostly sizes a host would pass
    const std::string text = input.Text();
    const bool nullText = mode & 1;
    const bool withSize = !(mode & 2);
    const std::size_t length = nullText ? 0 : text.size();

    if (!withSize) {
        Check(ReturnText(text.c_str(), nullptr, nullptr) == -1);
        return 0;
    }
    const bool withBuffer = asked >= 0 && asked < 8192 && !(mode & 8);   // larger sizes: the query alone
    ExactBuffer buffer(withBuffer ? static_cast<std::size_t>(asked) + 1 : 1, '\x55');
    std::int32_t sizeInOut = asked;
    const std::int32_t result =
        ReturnText(nullText ? nullptr : text.c_str(), withBuffer ? buffer.Get() : nullptr, &sizeInOut);

    if (asked < static_cast<std::int64_t>(length)) {   // the length query
        Check(result == -1 && sizeInOut == static_cast<std::int32_t>(length));
        for (std::size_t i = 0; i < buffer.Size(); ++i)
            Check(buffer.Get()[i] == '\x55');
        return 0;
    }
    Check(sizeInOut == asked);
    if (!withBuffer) {
        Check(result == -1);
        return 0;
    }
    Check(result == static_cast<std::int32_t>(length));
    Check(buffer.Get()[length] == 0);
    Check(std::string(buffer.Get(), length) == (nullText ? std::string() : text));
    for (std::size_t i = length + 1; i < buffer.Size(); ++i)
        Check(buffer.Get()[i] == '\x55');   // nothing past the text
    return 0;
}
