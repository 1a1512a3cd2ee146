// libFuzzer target: reading a dialog template of any bytes stays inside them, and a template
// that holds the wanted items still does with any bytes after it.
#include <cstdint>
#include <vector>

#include "filelist/navigation/DialogTemplateShape.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const WantedDialogItem wanted[] = {{12291, StaticClassAtom}, {12297, StaticClassAtom}, {2, ButtonClassAtom}};
    const std::size_t count = size ? data[0] % 4 : 0;
    std::vector<std::uint8_t> exact(data, data + size);   // exactly as long as the input
    const bool fits = DialogTemplateHasItems(exact.data(), exact.size(), wanted, count);
    std::vector<std::uint8_t> longer(exact);
    longer.insert(longer.end(), 16, 0xFF);
    if (fits)
        Check(DialogTemplateHasItems(longer.data(), longer.size(), wanted, count));
    return 0;
}
