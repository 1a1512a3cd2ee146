// Reads a PE module's export, import and resource directories from the file itself, so that the
// module checks depend on no disassembler's text layout. A native build tool, not part of the plugin.
//
//   peinfo MODULE                 one line per entry: "export NAME", "import DLL", "resource TYPE ID",
//                                 and "import-function DLL NAME" ("#N" for an ordinal) per imported function
//   peinfo --resource TYPE ID MODULE   the bytes of that resource (its first language) on stdout
//
// TYPE and ID are numbers, or names for named entries. Exit code 0: done; 1: no such resource;
// 2: usage, or a file that cannot be read or is no well-formed PE image.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Section {
    std::uint32_t virtualAddress;
    std::uint32_t virtualSize;
    std::uint32_t rawOffset;
    std::uint32_t rawSize;
};

struct DataDirectory {
    std::uint32_t rva = 0;
    std::uint32_t size = 0;
};

struct BadImage {
    std::string what;
};

class Image {
public:
    explicit Image(std::vector<unsigned char> bytes) : data(std::move(bytes)) { ReadHeaders(); }

    std::uint16_t U16(std::size_t offset) const
    {
        Need(offset, 2);
        return static_cast<std::uint16_t>(data[offset] | data[offset + 1] << 8);
    }
    std::uint32_t U32(std::size_t offset) const
    {
        Need(offset, 4);
        return static_cast<std::uint32_t>(data[offset]) | static_cast<std::uint32_t>(data[offset + 1]) << 8 |
            static_cast<std::uint32_t>(data[offset + 2]) << 16 | static_cast<std::uint32_t>(data[offset + 3]) << 24;
    }
    // The file offset of an address relative to the image base.
    std::size_t Offset(std::uint32_t rva) const
    {
        for (const Section& s : sections) {
            std::uint32_t extent = s.virtualSize > s.rawSize ? s.virtualSize : s.rawSize;
            if (rva >= s.virtualAddress && rva - s.virtualAddress < extent) {
                if (rva - s.virtualAddress >= s.rawSize)
                    throw BadImage{"address " + Hex(rva) + " lies outside the file data of its section"};
                return static_cast<std::size_t>(s.rawOffset) + (rva - s.virtualAddress);
            }
        }
        throw BadImage{"address " + Hex(rva) + " lies in no section"};
    }
    std::string CString(std::uint32_t rva) const
    {
        std::size_t at = Offset(rva);
        std::string text;
        for (;; ++at) {
            Need(at, 1);
            if (data[at] == 0)
                return text;
            text += static_cast<char>(data[at]);
        }
    }
    const unsigned char* Bytes(std::size_t offset, std::size_t count) const
    {
        Need(offset, count);
        return data.data() + offset;
    }
    DataDirectory Directory(unsigned index) const
    {
        return index < directories.size() ? directories[index] : DataDirectory{};
    }
    bool Wide() const { return wide; }   // PE32+: 64-bit thunks

    static std::string Hex(std::uint32_t value)
    {
        char text[16];
        std::snprintf(text, sizeof text, "0x%x", value);
        return text;
    }

private:
    void Need(std::size_t offset, std::size_t count) const
    {
        if (offset > data.size() || count > data.size() - offset)
            throw BadImage{"truncated: " + std::to_string(count) + " bytes wanted at offset " + std::to_string(offset)};
    }
    void ReadHeaders()
    {
        if (U16(0) != 0x5a4d)
            throw BadImage{"no MZ header"};
        std::size_t pe = U32(0x3c);
        if (U32(pe) != 0x00004550)
            throw BadImage{"no PE signature"};
        std::size_t coff = pe + 4;
        unsigned sectionCount = U16(coff + 2);
        std::size_t optionalSize = U16(coff + 16);
        std::size_t optional = coff + 20;
        std::uint16_t magic = U16(optional);
        std::size_t countAt = magic == 0x10b ? 92 : magic == 0x20b ? 108 : 0;
        if (countAt == 0)
            throw BadImage{"unknown optional header magic " + Hex(magic)};
        wide = magic == 0x20b;
        std::uint32_t directoryCount = U32(optional + countAt);
        for (std::uint32_t i = 0; i < directoryCount && i < 16; ++i) {
            std::size_t at = optional + countAt + 4 + 8 * i;
            if (at + 8 > optional + optionalSize)
                throw BadImage{"data directories run past the optional header"};
            directories.push_back({U32(at), U32(at + 4)});
        }
        std::size_t table = optional + optionalSize;
        for (unsigned i = 0; i < sectionCount; ++i) {
            std::size_t at = table + 40 * i;
            sections.push_back({U32(at + 12), U32(at + 8), U32(at + 20), U32(at + 16)});
        }
    }

    std::vector<unsigned char> data;
    std::vector<DataDirectory> directories;
    std::vector<Section> sections;
    bool wide = false;
};

constexpr unsigned ExportDirectory = 0;
constexpr unsigned ImportDirectory = 1;
constexpr unsigned ResourceDirectory = 2;
constexpr std::uint32_t HighBit = 0x80000000u;
constexpr std::uint32_t MaxEntries = 65536;   // a bound for corrupt counts

std::vector<std::string> ExportNames(const Image& image)
{
    std::vector<std::string> names;
    DataDirectory dir = image.Directory(ExportDirectory);
    if (dir.rva == 0)
        return names;
    std::size_t at = image.Offset(dir.rva);
    std::uint32_t count = image.U32(at + 24);
    std::uint32_t table = image.U32(at + 32);
    if (count > MaxEntries)
        throw BadImage{"export name count " + std::to_string(count)};
    for (std::uint32_t i = 0; i < count; ++i)
        names.push_back(image.CString(image.U32(image.Offset(table + 4 * i))));
    return names;
}

struct ImportedDll {
    std::string name;
    std::vector<std::string> functions;   // by name, or "#ordinal"
};

std::vector<ImportedDll> Imports(const Image& image)
{
    std::vector<ImportedDll> dlls;
    DataDirectory dir = image.Directory(ImportDirectory);
    if (dir.rva == 0)
        return dlls;
    std::size_t at = image.Offset(dir.rva);
    const std::size_t thunkSize = image.Wide() ? 8 : 4;
    for (std::uint32_t i = 0; i < MaxEntries; ++i, at += 20) {
        std::uint32_t lookup = image.U32(at);
        std::uint32_t name = image.U32(at + 12);
        std::uint32_t addresses = image.U32(at + 16);
        if (name == 0 && addresses == 0)   // the all-zero descriptor ends the table
            return dlls;
        ImportedDll dll{image.CString(name), {}};
        std::uint32_t thunks = lookup ? lookup : addresses;   // the lookup table, else the bound one
        for (std::uint32_t k = 0; thunks && k < MaxEntries; ++k) {
            std::size_t entry = image.Offset(thunks + static_cast<std::uint32_t>(thunkSize * k));
            std::uint32_t low = image.U32(entry);
            std::uint32_t high = image.Wide() ? image.U32(entry + 4) : 0;
            if (low == 0 && high == 0)
                break;
            bool byOrdinal = image.Wide() ? (high & HighBit) != 0 : (low & HighBit) != 0;
            dll.functions.push_back(byOrdinal ? "#" + std::to_string(low & 0xffff) : image.CString(low + 2));
        }
        dlls.push_back(std::move(dll));
    }
    throw BadImage{"import table without end"};
}

// A resource entry's name: its number, or its length-prefixed UTF-16 name (ASCII kept).
std::string EntryName(const Image& image, std::size_t resourceBase, std::uint32_t field)
{
    if (!(field & HighBit))
        return std::to_string(field);
    std::size_t at = resourceBase + (field & ~HighBit);
    std::uint16_t length = image.U16(at);
    std::string name;
    for (std::uint16_t i = 0; i < length; ++i) {
        std::uint16_t unit = image.U16(at + 2 + 2 * i);
        name += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return name;
}

struct Resource {
    std::string type;
    std::string id;
    std::uint32_t dataRva;
    std::uint32_t size;
};

// The three levels type, id and language; the first language of each id.
std::vector<Resource> Resources(const Image& image)
{
    std::vector<Resource> found;
    DataDirectory dir = image.Directory(ResourceDirectory);
    if (dir.rva == 0)
        return found;
    std::size_t base = image.Offset(dir.rva);
    auto entries = [&](std::size_t directory, auto visit) {
        std::uint32_t count = image.U16(directory + 12) + static_cast<std::uint32_t>(image.U16(directory + 14));
        for (std::uint32_t i = 0; i < count; ++i) {
            std::size_t entry = directory + 16 + 8 * i;
            if (!visit(image.U32(entry), image.U32(entry + 4)))
                return;
        }
    };
    auto subdirectory = [&](std::uint32_t target) {
        if (!(target & HighBit))
            throw BadImage{"resource entry without its subdirectory"};
        return base + (target & ~HighBit);
    };
    entries(base, [&](std::uint32_t typeName, std::uint32_t typeTarget) {
        entries(subdirectory(typeTarget), [&](std::uint32_t idName, std::uint32_t idTarget) {
            entries(subdirectory(idTarget), [&](std::uint32_t, std::uint32_t languageTarget) {
                if (languageTarget & HighBit)
                    throw BadImage{"resource language entry is a directory"};
                std::size_t data = base + languageTarget;
                found.push_back({EntryName(image, base, typeName), EntryName(image, base, idName), image.U32(data),
                                 image.U32(data + 4)});
                return false;
            });
            return true;
        });
        return true;
    });
    return found;
}

int Usage()
{
    std::fprintf(stderr, "usage: peinfo MODULE\n       peinfo --resource TYPE ID MODULE\n");
    return 2;
}

}   // namespace

int main(int argc, char** argv)
{
    bool dumpResource = argc == 5 && std::string(argv[1]) == "--resource";
    if (argc != 2 && !dumpResource)
        return Usage();
    const char* path = argv[argc - 1];
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "peinfo: cannot open %s\n", path);
        return 2;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    try {
        Image image(std::move(bytes));
        if (dumpResource) {
            for (const Resource& r : Resources(image)) {
                if (r.type == argv[2] && r.id == argv[3]) {
                    std::fwrite(image.Bytes(image.Offset(r.dataRva), r.size), 1, r.size, stdout);
                    return 0;
                }
            }
            std::fprintf(stderr, "peinfo: %s has no resource of type %s and id %s\n", path, argv[2], argv[3]);
            return 1;
        }
        std::string out;
        for (const std::string& name : ExportNames(image))
            out += "export " + name + "\n";
        std::vector<ImportedDll> imports = Imports(image);
        for (const ImportedDll& dll : imports)
            out += "import " + dll.name + "\n";
        for (const ImportedDll& dll : imports)
            for (const std::string& function : dll.functions)
                out += "import-function " + dll.name + " " + function + "\n";
        for (const Resource& r : Resources(image))
            out += "resource " + r.type + " " + r.id + "\n";
        std::fputs(out.c_str(), stdout);
        return 0;
    } catch (const BadImage& bad) {
        std::fprintf(stderr, "peinfo: %s is no well-formed PE image: %s\n", path, bad.what.c_str());
        return 2;
    }
}
