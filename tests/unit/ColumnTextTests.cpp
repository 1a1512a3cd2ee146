#include <gtest/gtest.h>

#include <cstring>

#include "filelist/rows/ColumnText.h"

TEST(FormatSizeText, RoundsUpBelowOneGibibyteAndDownFromIt)
{
    const struct {
        std::uint64_t size;
        const char* text;
    } cases[] = {
        {0, "0 KB"},
        {1, "1 KB"},
        {1023, "1 KB"},
        {1024, "1 KB"},
        {1025, "2 KB"},
        {1000000, "977 KB"},
        {1073741823, "1048576 KB"},   // the last size rounded up
        {1073741824, "1048576 KB"},
        {1073741825, "1048576 KB"},   // rounded down from here on
        {1073742847, "1048576 KB"},
        {4294967295u, "4194303 KB"},
        {4294967296ull, "4194304 KB"},
        {5ull << 30, "5242880 KB"},
        {UINT64_MAX, "18014398509481983 KB"},
    };
    for (const auto& c : cases) {
        char text[SizeTextSize];
        int length = FormatSizeText(c.size, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.size;
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.text))) << c.size;
    }
}

TEST(FormatSizeText, StaysWithinASmallBuffer)
{
    char text[6];
    std::memset(text, '#', sizeof text);
    EXPECT_EQ(FormatSizeText(1048576000, text, 5), 4);
    EXPECT_STREQ(text, "1024");
    EXPECT_EQ(text[5], '#');
    EXPECT_EQ(FormatSizeText(1, text, 0), 0);
    EXPECT_EQ(text[0], '1');
}

TEST(FormatAttributeText, AppendsTheLettersOfSetAttributesInOrder)
{
    const struct {
        std::uint32_t attributes;
        const char* text;
    } cases[] = {
        {0, ""},
        {0x20, "A"},
        {0x1 | 0x2 | 0x4 | 0x20, "RHSA"},
        {0x10 | 0x800, "DC"},
        {0x10 | 0x20, "DA"},
        {0x80, "N"},
        {0x100, "T"},
        {0x1000, "O"},
        {0x4000, "E"},
        {0x8 | 0x40 | 0x200 | 0x400 | 0x2000 | 0x8000, ""},   // bits without a letter
        {0xFFFFFFFF, "RHSDANTCOE"},
    };
    for (const auto& c : cases) {
        char text[AttributeTextSize];
        int length = FormatAttributeText(c.attributes, text, sizeof text);
        EXPECT_STREQ(text, c.text) << std::hex << c.attributes;
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.text)));
    }
    char small[3];
    EXPECT_EQ(FormatAttributeText(0xFFFFFFFF, small, sizeof small), 2);
    EXPECT_STREQ(small, "RH");
}
