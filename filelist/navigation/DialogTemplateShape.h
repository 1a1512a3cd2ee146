// Reading a dialog template's items (DLGTEMPLATE or DLGTEMPLATEEX, as a resource holds it), to
// tell whether a template of another module has the elements a dialog procedure of ours uses.
// Pure: the template is only read, every read is bounded by its size.
#pragma once
#include <cstddef>
#include <cstdint>

// The predefined window classes, as a template names them by atom.
constexpr std::uint16_t ButtonClassAtom = 0x0080;
constexpr std::uint16_t StaticClassAtom = 0x0082;
constexpr std::uint32_t SetFontStyle = 0x40;   // DS_SETFONT (DS_SHELLFONT includes it)

struct WantedDialogItem {
    std::uint32_t id;
    std::uint16_t classAtom;   // the item's class, by atom or by its name ("Button", "Static")
};

// True when the template is whole and holds, for each wanted entry, an item with that id and
// class. False for a template that is cut, malformed or holds other items.
bool DialogTemplateHasItems(const void* data, std::size_t size, const WantedDialogItem* wanted, std::size_t count);
