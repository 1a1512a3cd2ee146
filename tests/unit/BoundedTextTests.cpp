#include "winlib/BoundedText.h"
#include <gtest/gtest.h>
#include <string>

// The narrow and the wide copy cut alike: at most outSize - 1 characters and a NUL, nothing
// written into a buffer of size 0, the count copied returned. Wide names hold characters above
// 0xFF, which a copy that went byte by byte or narrowed would lose.
TEST(CopyBounded, NarrowAndWideCutAlike)
{
    const struct {
        std::size_t outSize;
        std::size_t copied;
    } cases[] = {{0, 0}, {1, 0}, {3, 2}, {5, 4}, {6, 4}, {40, 4}};
    for (const auto& c : cases) {
        char narrow[8] = "#######";
        char16_t wide[8] = u"#######";
        EXPECT_EQ(CopyBounded(narrow, c.outSize > 8 ? 8 : c.outSize, "abcd"), c.copied) << c.outSize;
        EXPECT_EQ(CopyBounded(wide, c.outSize > 8 ? 8 : c.outSize, u"\u0416\u00e9\u4e2d\u20ac"), c.copied) << c.outSize;
        if (c.outSize == 0) {
            EXPECT_EQ(narrow[0], '#') << "nothing written";
            EXPECT_EQ(wide[0], u'#') << "nothing written";
            continue;
        }
        EXPECT_EQ(std::string(narrow), std::string("abcd").substr(0, c.copied));
        EXPECT_EQ(std::u16string(wide), std::u16string(u"\u0416\u00e9\u4e2d\u20ac").substr(0, c.copied));
    }
    char16_t empty[4] = u"xyz";
    EXPECT_EQ(CopyBounded(empty, 4, static_cast<const char16_t*>(nullptr)), 0u);
    EXPECT_EQ(empty[0], 0) << "a null text copies as empty";
}
