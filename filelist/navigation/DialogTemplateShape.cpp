// Walking a dialog template's header and items.
#include "filelist/navigation/DialogTemplateShape.h"

namespace {

constexpr std::size_t MaxItems = 256;

class Reader {
public:
    Reader(const void* data, std::size_t size) : bytes(static_cast<const std::uint8_t*>(data)), size(data ? size : 0) {}
    bool Ok() const { return ok; }
    std::uint16_t Word()
    {
        if (!ok || size - at < 2) {
            ok = false;
            return 0;
        }
        std::uint16_t value = static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
        at += 2;
        return value;
    }
    std::uint32_t Long()
    {
        std::uint32_t low = Word();
        return low | static_cast<std::uint32_t>(Word()) << 16;
    }
    void Skip(std::size_t count)
    {
        if (!ok || size - at < count)
            ok = false;
        else
            at += count;
    }
    void AlignLong()
    {
        if (at % 4)
            Skip(4 - at % 4);
    }
    // A NUL-terminated UTF-16 text, skipped.
    void SkipText()
    {
        while (ok && Word() != 0) {
        }
    }
    // sz_Or_Ord: nothing (0), an ordinal (0xFFFF then a word) or a text. Gives the ordinal, or
    // for a text the atom of the class it names (0 when none of ours).
    std::uint16_t NameOrOrdinal()
    {
        std::uint16_t first = Word();
        if (first == 0)
            return 0;
        if (first == 0xFFFF)
            return Word();
        // a text: compare its letters with the two class names, case-insensitively
        static const char button[] = "button";
        static const char staticName[] = "static";
        bool isButton = true, isStatic = true;
        std::size_t length = 0;
        for (std::uint16_t c = first; ok && c != 0; c = Word(), ++length) {
            char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
            if (c > 0x7F || length >= 6 || lower != button[length])
                isButton = false;
            if (c > 0x7F || length >= 6 || lower != staticName[length])
                isStatic = false;
        }
        if (length != 6)
            return 0;
        return isButton ? ButtonClassAtom : isStatic ? StaticClassAtom : 0;
    }

private:
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t at = 0;
    bool ok = true;
};

}   // namespace

bool DialogTemplateHasItems(const void* data, std::size_t size, const WantedDialogItem* wanted, std::size_t count)
{
    if (count > 32)
        return false;
    Reader reader(data, size);
    const bool extended = size >= 4 && reader.Word() == 1 && reader.Word() == 0xFFFF;
    if (!extended)
        reader = Reader(data, size);
    std::uint32_t style;
    if (extended) {
        reader.Skip(8);   // help id, extended style
        style = reader.Long();
    } else {
        style = reader.Long();
        reader.Skip(4);   // extended style
    }
    const std::uint16_t items = reader.Word();
    reader.Skip(8);           // position and size
    reader.NameOrOrdinal();   // menu
    reader.NameOrOrdinal();   // window class
    reader.SkipText();        // title
    if (style & SetFontStyle) {
        reader.Skip(extended ? 6 : 2);   // point size (and weight, italic, character set)
        reader.SkipText();
    }
    if (!reader.Ok() || items > MaxItems)
        return false;
    bool found[32] = {};
    for (std::uint16_t i = 0; i < items; ++i) {
        reader.AlignLong();
        std::uint32_t id;
        if (extended) {
            reader.Skip(20);   // help id, extended style, style, position and size
            id = reader.Long();
        } else {
            reader.Skip(16);   // style, extended style, position and size
            id = reader.Word();
        }
        std::uint16_t itemClass = reader.NameOrOrdinal();
        reader.NameOrOrdinal();       // title
        reader.Skip(reader.Word());   // creation data
        if (!reader.Ok())
            return false;
        for (std::size_t w = 0; w < count; ++w)
            if (wanted[w].id == id && wanted[w].classAtom == itemClass)
                found[w] = true;
    }
    for (std::size_t w = 0; w < count; ++w)
        if (!found[w])
            return false;
    return true;
}
