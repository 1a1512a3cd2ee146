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
    struct {
        const char* errorText;
        const char* detail;
    } cases[] = {
        {"Page1:4: attempt to call a nil value", "Line 4: attempt to call a nil value"},
        {"boom", "Line boom:boom"},                   // no ":" at all
        {"On Show, Line 4: oops", " Line 4: oops"},   // text after the last ","
        {"a,b,c", "c"},
        {"ends with,", ""},
        {"", "Line :"},
        {"file:7:", "Line 7:"},
        {"a:b", "Line a:b"},
        {"a:b:c:d", "Line c:d"},
        {":x", "Line :x"},
        {"::x", "Line :x"},
        {"chunk@Page1:9: oops", "Line 9: oops"},   // after the last "@"
        {"one@two@Dialog:3: bad", "Line 3: bad"},
        {"@", "Line :"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Detail(c.errorText), c.detail) << c.errorText;
}

TEST(CallbackError, ALocatedMessageKeepsItsCommasAndColons)
{
    struct {
        const char* errorText;
        const char* detail;
    } cases[] = {
        {"Page1:4: bad argument #2 to 'format' (number expected, got nil)",
         "Line 4: bad argument #2 to 'format' (number expected, got nil)"},
        {"x:1: bad argument #1 (number expected, got nil)", "Line 1: bad argument #1 (number expected, got nil)"},
        {"Page1:12: a: b, c", "Line 12: a: b, c"},
        {"C:\\Scripts\\Page 1.lua:7: x, y", "Line 7: x, y"},   // a name with a colon
        {"[string \"f(a, b)\"]:3: oops", "Line 3: oops"},      // commas in the name
        {"a, b@Page1:9: c, d", "Line 9: c, d"},                // only the text after the last "@"
        {"Page1:007:", "Line 007:"},
        // not a location: the earlier rules
        {"Page1:x4: a, b", " b"},
        {":4: a, b", " b"},          // no name
        {"Page1:: a, b", " b"},      // no line
        {"Page1:4 a, b", " b"},      // one colon only
        {"Page1:4: a@b, c", " c"},   // "@" inside the message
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
    EXPECT_EQ(ComposeCallbackErrorMessage("cb", "boom", out, 5),
              std::string("There was an error in 'cb'\r\n\r\nLine boom:boom").size());
    EXPECT_STREQ(out, "Ther");
    EXPECT_EQ(out[5], 'x');
}
