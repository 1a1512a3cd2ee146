#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "events/CallbackError.h"

namespace {
std::string Detail(const char* errorText)
{
    std::size_t length = ComposeCallbackErrorDetail(errorText, nullptr, 0);
    std::string out(length + 1, '\0');
    ComposeCallbackErrorDetail(errorText, out.data(), out.size());
    out.resize(length);
    return out;
}
}

TEST(CallbackError, DetailFollowsTheCommaAtAndColonRules)
{
    struct { const char* errorText; const char* detail; } cases[] = {
        {"Page1:4: attempt to call a nil value", "Line 4: attempt to call a nil value"},
        {"boom", "Line boom:boom"},                                       // no ":" at all
        {"x:1: bad argument #1 (number expected, got nil)", " got nil)"}, // text after the last ","
        {"a,b,c", "c"},
        {"ends with,", ""},
        {"", "Line :"},                                                   // a table error value
        {"file:7:", "Line 7:"},
        {"a:b", "Line a:b"},
        {"a:b:c:d", "Line c:d"},
        {":x", "Line :x"},
        {"::x", "Line :x"},
        {"chunk@Page1:9: oops", "Line 9: oops"},                          // after the last "@"
        {"one@two@Dialog:3: bad", "Line 3: bad"},
        {"@", "Line :"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Detail(c.errorText), c.detail) << c.errorText;
}

TEST(CallbackError, MessageNamesTheCallbackBeforeTwoLineBreaks)
{
    char out[200];
    std::string expected = "There was an error in 'MyCallback'\r\n\r\nLine 4: attempt to call a nil value";
    EXPECT_EQ(ComposeCallbackErrorMessage("MyCallback", "Page1:4: attempt to call a nil value", out, sizeof out),
              expected.size());
    EXPECT_EQ(std::string(out), expected);
    EXPECT_STREQ(CallbackErrorCaption, "Rovalith Plugin Error");
}

TEST(CallbackError, ACutMessageIsTerminatedAndReportsItsFullLength)
{
    char out[10];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(ComposeCallbackErrorMessage("cb", "boom", out, 5), std::string("There was an error in 'cb'\r\n\r\nLine boom:boom").size());
    EXPECT_STREQ(out, "Ther");
    EXPECT_EQ(out[5], 'x');
}
