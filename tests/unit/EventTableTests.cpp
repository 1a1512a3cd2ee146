#include <gtest/gtest.h>
#include <string>
#include "events/EventTable.h"

TEST(EventTable, NineCodesGiveTenEvents)
{
    struct {
        std::int32_t code;
        bool fromHeader;
        const char* name;
        EventArgument argument;
    } cases[] = {
        {-7, false, "OnSetFocus", EventArgument::Empty},
        {-8, false, "OnKillFocus", EventArgument::Empty},
        {-108, false, "OnHeaderClick", EventArgument::ColumnIndex},
        {-5, true, "OnHeaderRightClick", EventArgument::HeaderHit},
        {-5, false, "OnRightClick", EventArgument::SelectedPath},
        {-6, false, "OnRightDoubleClick", EventArgument::SelectedPath},
        {-3, false, "OnDoubleClick", EventArgument::SelectedPath},
        {-2, false, "OnClick", EventArgument::SelectedPath},
        {-155, false, "OnKey", EventArgument::KeyCode},
        {-4, false, "OnReturn", EventArgument::SelectedPath},
        {-3, true, "OnDoubleClick", EventArgument::SelectedPath},   // only NM_RCLICK looks at the sender
    };
    for (const auto& c : cases) {
        ScriptEvent event = EventForNotification(c.code, c.fromHeader);
        ASSERT_NE(event.name, nullptr) << c.code;
        EXPECT_STREQ(event.name, c.name);
        EXPECT_EQ(event.argument, c.argument) << c.name;
    }
}

TEST(EventTable, OtherCodesAreNoEvents)
{
    for (std::int32_t code : {0, -1, -9, -12, -100, -101, -102, -109, -156, -302, 1, 100})
        EXPECT_EQ(EventForNotification(code, false).name, nullptr) << code;
}

TEST(EventTable, NumberTexts)
{
    struct {
        std::int32_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {2, "2"},
        {116, "116"},
        {-1, "-1"},
        {-32768, "-32768"},
        {2147483647, "2147483647"},
        {-2147483647 - 1, "-2147483648"},
    };
    for (const auto& c : cases) {
        char out[NumberTextSize];
        FormatNumberText(c.value, out, sizeof out);
        EXPECT_STREQ(out, c.text);
    }
}
