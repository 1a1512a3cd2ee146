#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plugin/TextReturn.h"

namespace {
constexpr char Fill = '#';

struct TextReturnCase {
    const char* what;
    const char* text;
    std::int32_t size;
    std::int32_t result;
    std::int32_t sizeAfter;
    const char* written;   // nullptr: the buffer stays untouched
};
}

TEST(ReturnText, FollowsTheProtocolForEverySize)
{
    const TextReturnCase cases[] = {
        {"size 0 asks for the length", "Tovelgrid", 0, -1, 9, nullptr},
        {"negative size is too small", "Tovelgrid", -5, -1, 9, nullptr},
        {"one short", "Tovelgrid", 8, -1, 9, nullptr},
        {"exact size", "Tovelgrid", 9, 9, 9, "Tovelgrid"},
        {"larger size stays", "Tovelgrid", 40, 9, 40, "Tovelgrid"},
        {"CR LF texts count every byte", "a\r\nb", 4, 4, 4, "a\r\nb"},
        {"absent text is empty", nullptr, 0, 0, 0, ""},
        {"lowest size", "x", INT32_MIN, -1, 1, nullptr},
    };
    for (const TextReturnCase& c : cases) {
        char buffer[64];
        std::memset(buffer, Fill, sizeof buffer);
        std::int32_t size = c.size;
        EXPECT_EQ(ReturnText(c.text, buffer, &size), c.result) << c.what;
        EXPECT_EQ(size, c.sizeAfter) << c.what;
        std::size_t untouchedFrom = 0;
        if (c.written) {
            EXPECT_STREQ(buffer, c.written) << c.what;
            untouchedFrom = std::strlen(c.written) + 1;
        }
        for (std::size_t i = untouchedFrom; i < sizeof buffer; ++i)
            ASSERT_EQ(buffer[i], Fill) << c.what << ": byte " << i << " was written";
    }
}

TEST(ReturnText, NullPointersAreRefusedWithoutWriting)
{
    std::int32_t size = 0;
    EXPECT_EQ(ReturnText("Tovelgrid", nullptr, &size), -1);   // the length query needs no buffer
    EXPECT_EQ(size, 9);
    EXPECT_EQ(ReturnText("Tovelgrid", nullptr, &size), -1);   // enough room claimed, but no buffer
    EXPECT_EQ(size, 9);
    char buffer[4] = {Fill, Fill, Fill, Fill};
    EXPECT_EQ(ReturnText("abc", buffer, nullptr), -1);
    EXPECT_EQ(std::string(buffer, 4), std::string(4, Fill));
}
