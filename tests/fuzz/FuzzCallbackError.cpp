// libFuzzer target: the callback error box's texts from any Lua error text and callback name,
// through the header alone: the length returned, the bounded writes, and the message as its
// fixed opening, the name and the detail.
#include <cstdint>
#include <string>
#include <string_view>

#include "events/CallbackError.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

template <typename Compose> std::string Composed(Compose compose, std::size_t outSize)
{
    ExactBuffer sizing(0);
    const std::size_t length = compose(sizing.Get(), 0);
    ExactBuffer whole(length + 1);
    Check(compose(whole.Get(), whole.Size()) == length);
    Check(whole.Get()[length] == 0);
    const std::string full(whole.Get(), length);   // may hold NULs of the error text

    ExactBuffer out(outSize);
    Check(compose(out.Get(), out.Size()) == length);
    if (outSize) {
        const std::size_t kept = length < outSize ? length : outSize - 1;
        Check(std::string(out.Get(), kept) == full.substr(0, kept));
        Check(out.Get()[kept] == 0);
    }
    return full;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::size_t outSize = input.Below(600);
    const std::string name = input.Text();
    std::string errorText;
    while (!input.Empty())
        errorText += static_cast<char>(input.Byte());   // NULs included
    const std::string_view error(errorText);

    const std::string detail =
        Composed([&](char* out, std::size_t n) { return ComposeCallbackErrorDetail(error, out, n); }, outSize);
    const std::string message =
        Composed([&](char* out, std::size_t n) { return ComposeCallbackErrorMessage(name, error, out, n); }, outSize);
    Check(message == "There was an error in '" + name + "'\r\n\r\n" + detail);
    return 0;
}
