// libFuzzer target: the dropped-file list under any sequence of drops, hand-outs and resets,
// with names of any length, against a plain model of it.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "events/DroppedFiles.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    std::vector<std::string> names;   // the model: the names in the list and the next to hand out
    std::size_t next = 0;
    ResetDroppedFiles();
    while (!input.Empty()) {
        switch (input.Byte() % 4) {
        case 0: {   // a drop adds a name, as the platform fills it in
            const std::string name = input.Text();
            char* entry = AppendDroppedFile(name.size());
            Check(entry != nullptr);
            for (std::size_t i = 0; i <= name.size(); ++i)
                Check(entry[i] == 0);   // zero-filled, NUL included
            std::memcpy(entry, name.data(), name.size());
            names.push_back(name);
            break;
        }
        case 1: {   // the script asks for the next name
            const char* handed = NextDroppedFile();
            if (next < names.size()) {
                Check(handed != nullptr && names[next++] == handed);
            } else {
                Check(handed == nullptr);   // all handed out: the list empties and starts again
                names.clear();
                next = 0;
            }
            break;
        }
        case 2:   // a new drop starts
            ResetDroppedFiles();
            names.clear();
            next = 0;
            break;
        default:
            break;
        }
        Check(DroppedFileCount() == names.size());
    }
    ReleaseDroppedFiles();
    Check(DroppedFileCount() == 0);
    return 0;
}
