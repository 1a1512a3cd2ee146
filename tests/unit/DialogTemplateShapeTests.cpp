#include "filelist/navigation/DialogTemplateShape.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t TextId = 12291, IconId = 12297, CancelId = 2;
const WantedDialogItem requester[] = {
    {TextId, StaticClassAtom}, {IconId, StaticClassAtom}, {CancelId, ButtonClassAtom}};

struct Item {
    std::uint32_t id;
    std::uint16_t atom;        // 0: the class by name
    const char* className;     // when atom is 0
    std::uint16_t extra = 0;   // bytes of creation data
};

// A template as a resource compiler lays it out, old (DIALOG) or extended (DIALOGEX), with a font.
std::vector<std::uint8_t> Template(bool extended, const std::vector<Item>& items)
{
    std::vector<std::uint8_t> out;
    auto word = [&](std::uint16_t w) {
        out.push_back(static_cast<std::uint8_t>(w));
        out.push_back(static_cast<std::uint8_t>(w >> 8));
    };
    auto dword = [&](std::uint32_t d) {
        word(static_cast<std::uint16_t>(d));
        word(static_cast<std::uint16_t>(d >> 16));
    };
    auto text = [&](const char* t) {
        for (; *t; ++t)
            word(static_cast<std::uint8_t>(*t));
        word(0);
    };
    const std::uint32_t style = 0x80C800C0u;   // popup, caption, system menu, DS_SETFONT | DS_MODALFRAME
    if (extended) {
        word(1), word(0xFFFF), dword(0), dword(0), dword(style);
    } else {
        dword(style), dword(0);
    }
    word(static_cast<std::uint16_t>(items.size()));
    for (int i = 0; i < 4; ++i)
        word(10);
    word(0), word(0), text("Drive");   // no menu, the dialog class, the title
    word(8);
    if (extended)
        word(400), out.push_back(0), out.push_back(1);   // weight, italic, character set
    text("MS Shell Dlg");
    for (const Item& item : items) {
        while (out.size() % 4)
            out.push_back(0);
        if (extended) {
            dword(0), dword(0), dword(0x50000000u);
            for (int i = 0; i < 4; ++i)
                word(5);
            dword(item.id);
        } else {
            dword(0x50000000u), dword(0);
            for (int i = 0; i < 4; ++i)
                word(5);
            word(static_cast<std::uint16_t>(item.id));
        }
        if (item.atom)
            word(0xFFFF), word(item.atom);
        else
            text(item.className);
        text("Some text");
        word(item.extra);
        for (int i = 0; i < item.extra; ++i)
            out.push_back(0xFF);
    }
    return out;
}

bool Fits(const std::vector<std::uint8_t>& bytes)
{
    return DialogTemplateHasItems(bytes.data(), bytes.size(), requester, 3);
}

TEST(DialogTemplateHasItems, FindsTheRequestersElementsInEitherLayoutWhateverElseItHolds)
{
    for (bool extended : {false, true}) {
        EXPECT_TRUE(Fits(Template(extended,
                                  {{IconId, StaticClassAtom, nullptr},
                                   {TextId, 0, "STATIC"},
                                   {1, ButtonClassAtom, nullptr, 6},
                                   {CancelId, 0, "Button"}})))
            << extended;
        EXPECT_FALSE(Fits(Template(extended, {{IconId, StaticClassAtom, nullptr}, {TextId, StaticClassAtom, nullptr}})))
            << "no Cancel";
        EXPECT_FALSE(Fits(Template(extended,
                                   {{IconId, StaticClassAtom, nullptr},
                                    {TextId, ButtonClassAtom, nullptr},
                                    {CancelId, ButtonClassAtom, nullptr}})))
            << "the text is a button";
        EXPECT_FALSE(Fits(Template(
            extended,
            {{IconId, StaticClassAtom, nullptr}, {TextId, 0, "Statics"}, {CancelId, ButtonClassAtom, nullptr}})))
            << "another class by name";
        EXPECT_FALSE(Fits(Template(extended, {}))) << "no items";
    }
}

TEST(DialogTemplateHasItems, ACutTemplateHasNothing)
{
    for (bool extended : {false, true}) {
        std::vector<std::uint8_t> whole =
            Template(extended,
                     {{IconId, StaticClassAtom, nullptr}, {TextId, StaticClassAtom, nullptr}, {CancelId, 0, "Button"}});
        ASSERT_TRUE(Fits(whole));
        for (std::size_t size = 0; size < whole.size(); ++size) {
            std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_FALSE(Fits(cut)) << size;
        }
    }
    EXPECT_FALSE(DialogTemplateHasItems(nullptr, 100, requester, 3));
}

}   // namespace
