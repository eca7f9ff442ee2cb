/*
 * Tests speech bubbles. say queues exactly one bubble draw, whose column, row and tail follow from
 * the player's position, the requested code and the width of the text's first line. sayBox redraws
 * around a bubble and reworks the held input. bubbleText looks texts up by name and gives an empty
 * string for an unknown name.
 */
#include <gtest/gtest.h>

#include <string>

#include "rules_fixture.h"
#include "sim/say.h"

namespace {

using rules_test::kinds;
using rules_test::Play;
using enum sim::DrawKind;

TEST(Say, PlacesTheBubbleOverThePlayer) {
    struct Case {
        int x, y, code;
        std::string text;
        int column, row;
        std::uint32_t tail;
    };
    const std::string ten(10, 'A');
    const std::string twenty(20, 'B');
    // In the expected tails, bit 7 is set whenever the bubble ends up left of the player, whether
    // bit 7 of the code asks for it or the right edge forces it. At x 0 the tail is 0xFF and the
    // column goes negative.
    const Case cases[] = {
        {160, 144, 4, ten, 19, 15, 24},                   // to the right of the tail
        {280, 144, 4, twenty, 18, 15, 34 | 0x80},         // no room on the right: moved left
        {160, 144, 0x84, ten, 14, 15, 19 | 0x80},         // asked for the left
        {160, 144, 0x81, ten, 15, 15, 19 | 0x80},         // too close to the tail: pc - 5
        {0, 144, 0x84, ten, -5, 15, 0xFF},                // at the left edge
        {160, 144, 4, "AB\nCDEFGHIJ", 19, 14, 24},        // the first line sets the width
        {160, 40, 4, "A\nB\nC", 19, 0, 24},               // the top row never goes above 0
        {160, 144, 4, std::string(40, 'C'), 19, 15, 24},  // wider than the screen: unsigned
    };
    for (const Case& c : cases) {
        Play play;
        sim::Simulation sim = play.start();
        ASSERT_TRUE(sim::TickHalves::first(sim, 0));
        // The start room's draws are dropped, so that only the commands queued by say are
        // inspected.
        sim.takeDrawCommands();
        sim::GameState& s = sim.state();
        s.x = static_cast<std::int16_t>(c.x);
        s.y = static_cast<std::int16_t>(c.y);
        sim::say(sim, c.code, c.text);
        const auto commands = sim.takeDrawCommands();
        SCOPED_TRACE(testing::Message() << "x " << c.x << " code " << c.code << " " << c.text);
        int bubbles = 0;
        for (const auto& command : commands) {
            if (command.kind != sim::kDrawBubble) continue;
            ++bubbles;
            EXPECT_EQ(command.p1, c.column);
            EXPECT_EQ(command.p2, c.row);
            EXPECT_EQ(command.p3, c.tail);
            EXPECT_EQ(command.text, c.text);
        }
        EXPECT_EQ(bubbles, 1);
    }
}

TEST(SayBox, RedrawsAroundTheBubbleAndConsumesFire) {
    Play play;
    sim::Simulation sim = play.start();
    ASSERT_TRUE(sim::TickHalves::first(sim, 0));
    sim.takeDrawCommands();
    sim::GameState& s = sim.state();
    s.input = {sim::kInputFire | sim::kInputLeft, 0};
    // The page is compared again at the end, after the two flips the box performs.
    const std::uint8_t page = s.back_page;
    sim::sayBox(sim, 3, 4, 7, "HELLO");
    const auto commands = sim.takeDrawCommands();
    EXPECT_EQ(kinds(commands), (sim_test::Kinds{kDrawRoom, kDrawObjects, kDrawPanel, kDrawBubble,
                                                kDrawFlip, kDrawRoom, kDrawObjects, kDrawPanel,
                                                kDrawFlip, kDrawRoom, kDrawObjects, kDrawPanel}));
    const sim::DrawCommand& bubble = commands[3];
    // The bubble is drawn from a snapshot taken while the message was open. By the time sayBox
    // returns, the state has closed the message again.
    ASSERT_TRUE(bubble.snapshot);
    EXPECT_EQ(bubble.snapshot->message_open, 1);
    EXPECT_EQ(s.message_open, 0);
    // Fire is taken out of the current input and left in input[1], while left passes through
    // unchanged.
    EXPECT_EQ(s.input[0], sim::kInputLeft);
    EXPECT_EQ(s.input[1], sim::kInputFire);
    EXPECT_EQ(s.back_page, page);
}

TEST(Say, BubbleTextsByName) {
    Play play;
    play.world.bubbles = {{"hello", "HI\nTHERE"}};
    const sim::Simulation sim = play.start();
    EXPECT_EQ(sim::bubbleText(sim, "hello"), "HI\nTHERE");
    EXPECT_EQ(sim::bubbleText(sim, "missing"), "");
}

}  // namespace
