// The JSON lines of the bubble listing.
#include <gtest/gtest.h>

#include "app/tools/bubble_listing.h"

namespace {

TEST(BubbleText, EscapesQuotesBackslashesAndControlBytesOnly) {
    const struct {
        std::string text;
        std::string escaped;
    } cases[] = {
        {"HELLO", "HELLO"},
        {"SAY \"HI\"", "SAY \\\"HI\\\""},
        {"A\\B", "A\\\\B"},
        {"TWO\nLINES", "TWO\\u000aLINES"},
        {std::string("\0\x01\x1f ", 4), "\\u0000\\u0001\\u001f "},
        {"\x7f\x80\xc3\x84\xff", "\x7f\x80\xc3\x84\xff"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(app::escapeBubbleText(c.text), c.escaped) << c.text;
}

TEST(BubbleText, LineWithKeysInOrderAndSignedNumbers) {
    sim::DrawCommand bubble;
    bubble.kind = sim::kDrawBubble;
    bubble.p1 = -5;
    bubble.p2 = 14;
    bubble.p3 = 0x80 | 12;
    bubble.text = "A \"KEY\"\n";
    // The keys come in the order step, x, y, tail, text, and the line ends with a newline.
    EXPECT_EQ(app::bubbleLine(12, bubble),
              "{\"step\": 12, \"x\": -5, \"y\": 14, \"tail\": 140, \"text\": "
              "\"A \\\"KEY\\\"\\u000a\"}\n");
    // The expected -1 shows that p3 is printed as a signed number, while 0x80 | 12 above prints as
    // 140.
    bubble.p3 = 0xFFFFFFFF;
    EXPECT_NE(app::bubbleLine(0, bubble).find("\"tail\": -1,"), std::string::npos);
}

}  // namespace
