// libFuzzer target: the path an event reports for a row, from an outside folder and row name,
// for every row kind and buffer size.
#include <cstdint>
#include <string>

#include "filelist/rows/RowPath.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

std::string Compose(const std::string& folder, std::int32_t kind, const std::string& name, const std::string& documents,
                    std::size_t size)
{
    ExactBuffer out(size);
    ComposeRowPath(folder.c_str(), kind, name.c_str(), documents.c_str(), out.Get(), out.Size());
    if (size == 0)
        return std::string();
    std::string path = out.Text();
    Check(path.size() < size);
    return path;
}

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::int32_t kinds[] = {0,      2,           31,  32,   -1,           ParentToDrives, ParentFolder,
                                  Folder, MyDocuments, 254, File, input.Int32()};
    const std::int32_t kind = kinds[input.Below(sizeof kinds / sizeof kinds[0])];
    const std::size_t outSize = input.Below(RowPathSize + 8);
    const std::string folder = input.Text();
    const std::string name = input.Text();
    const std::string documents = input.Text();

    // With room for everything, the path follows the row's kind.
    const std::string full = Compose(folder, kind, name, documents, folder.size() + name.size() + documents.size() + 4);
    if (IsDriveKind(kind))
        Check(full.size() == 3 && full[0] == 'A' + kind && full.compare(1, 2, ":\\") == 0);
    else if (kind == MyDocuments)
        Check(full == documents);
    else if ((kind == File || kind == Folder) && name.empty())
        Check(full.empty());   // an entry without a name that opens it
    else if (kind == File)
        Check(full == folder + name);
    else if (kind == Folder)
        Check(full == folder + name + "\\");
    else if (kind == ParentFolder || kind == ParentToDrives)
        Check(full == folder + "..");
    else
        Check(full == folder);
    // A smaller buffer holds the beginning of that path.
    Check(StartsWith(full, Compose(folder, kind, name, documents, outSize)));
    return 0;
}
