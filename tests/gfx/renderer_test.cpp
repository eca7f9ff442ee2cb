/*
 * Tests lift drawing, the frame renderer's two pages, and produceFrame's handling of a queue of
 * draw commands. applyCommand draws into the page given by drawPage and updates that page's panel
 * cache, and a flip makes the page drawn before it the one that composeFrame shows. produceFrame
 * takes commands from the front of the queue and returns a FrameOutcome telling whether a bubble
 * opened, a snapshot was shown or a live frame was composed. Any commands it leaves stay in the
 * queue for the next call. Small helpers build commands and lift records for the tests.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "gfx/compose.h"
#include "gfx/frame_renderer.h"
#include "gfx_fixture.h"

namespace {

using gfx::FrameRenderer;
using gfx::IndexedFrame;
using sim::DrawCommand;

// Each test gets its own renderer over the shared fixture set and world, so page and cache state
// never carries over between tests.
FrameRenderer makeRenderer() {
    return FrameRenderer(gfx_test::fixtureSet(), gfx_test::fixtureWorld());
}

// Parameters left out are zero, and items, text and snapshot keep their defaults.
sim::DrawCommand command(int kind, int p1 = 0, int p2 = 0, unsigned p3 = 0, unsigned p4 = 0) {
    sim::DrawCommand c;
    c.kind = kind;
    c.p1 = p1;
    c.p2 = p2;
    c.p3 = p3;
    c.p4 = p4;
    return c;
}

// The casts narrow to the record's field types, and every value used by these tests fits those
// fields.
sim::LiftRecord lift(int x, int y, int type, int wWords, int h) {
    sim::LiftRecord l{};
    l.x = static_cast<std::int16_t>(x);
    l.y = static_cast<std::int16_t>(y);
    l.type = static_cast<std::uint8_t>(type);
    l.w_words = static_cast<std::uint8_t>(wWords);
    l.h = static_cast<std::uint8_t>(h);
    return l;
}

// Reads n pixels rightwards from (x, y) so that a whole row can be compared in one expectation.
std::vector<int> row(const IndexedFrame& f, int x, int y, int n = 8) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(f.at(x + i, y));
    return v;
}

// Rope planes of the fixture: [a0, a1, b0, b1] = [24, 36, 66, 129], 0s, [255, 0, 0, 255],
// [1, 2, 4, 8]. The row just above the lift uses b0 and b1, the next one up a0 and a1.
const std::vector<int> kRopeB0 = {0, 1, 0, 0, 0, 8, 1, 0};
const std::vector<int> kRopeB1 = {5, 4, 4, 4, 12, 4, 4, 5};
const std::vector<int> kRopeA0 = {4, 4, 4, 5, 5, 4, 4, 12};
const std::vector<int> kRopeA1 = {0, 0, 1, 0, 0, 1, 8, 0};

// Row 40 is the first row of the play area. A lift at y 41 gets one rope row (40, planes b0 and
// b1). At y 43 it gets rows 42 (b) and 41 (a), and row 40 stays clear.
TEST(LiftDrawing, RopeRowsAreEvenExceptForOne) {
    IndexedFrame frame;
    gfx::drawLift(frame, gfx_test::fixtureSet(), lift(64, 41, 0, 1, 10));
    EXPECT_EQ(row(frame, 80, 40), kRopeB0);
    EXPECT_EQ(row(frame, 88, 40), kRopeB1);
    EXPECT_EQ(row(frame, 80, 39), std::vector<int>(8, 0));

    IndexedFrame two;
    gfx::drawLift(two, gfx_test::fixtureSet(), lift(64, 43, 0, 1, 10));
    EXPECT_EQ(row(two, 80, 42), kRopeB0);
    EXPECT_EQ(row(two, 88, 42), kRopeB1);
    EXPECT_EQ(row(two, 80, 41), kRopeA0);
    EXPECT_EQ(row(two, 88, 41), kRopeA1);
    EXPECT_EQ(row(two, 80, 40, 16), std::vector<int>(16, 0));
}

TEST(LiftDrawing, BodyIsCopiedAsIsInsideItsRectangleAndThePlayArea) {
    IndexedFrame frame;
    // Filling with 9 makes untouched pixels stand apart from pixels drawn as 0.
    frame.pixels.fill(9);
    // Type 0 is 16 x 10 at (0, 0) with pixels (x + y) mod 17; the record allows 8 rows only.
    gfx::drawLift(frame, gfx_test::fixtureSet(), lift(64, 36, 0, 1, 8));
    EXPECT_EQ(frame.at(64, 39), 9);  // above the play area
    EXPECT_EQ(frame.at(64, 40), 4);
    EXPECT_EQ(frame.at(76, 40), 16);  // transparent value stored as it is
    // Column 15, row 7 of the picture: (15 + 7) mod 17 = 5.
    EXPECT_EQ(frame.at(79, 43), (15 + 7) % 17);
    EXPECT_EQ(frame.at(64, 44), 9);  // h 8 ends at row 43
    EXPECT_EQ(frame.at(80, 41), 9);  // 16 columns wide

    // Chandeliers (type 3) and types without a picture draw nothing here.
    IndexedFrame none;
    gfx::drawLift(none, gfx_test::fixtureSet(), lift(64, 60, 3, 4, 20));
    gfx::drawLift(none, gfx_test::fixtureSet(), lift(64, 60, 2, 4, 20));
    // Comparing with a default frame shows that not one pixel was written.
    EXPECT_EQ(none.pixels, IndexedFrame{}.pixels);
}

TEST(Renderer, FlipShowsThePageDrawnBeforeIt) {
    FrameRenderer r = makeRenderer();
    // A default state puts the player above the play area, so the room pixels checked below are
    // not covered by the player.
    const sim::GameState state;  // player frame 0 at (0, 0): drawn above the play area
    gfx::applyCommand(r, command(sim::kDrawRoom, 1));  // room 1: every tile is tile 2
    IndexedFrame out;
    gfx::composeFrame(r, state, out);
    // Before the flip the shown page is still the blank one, even though the room is on the draw
    // page.
    EXPECT_EQ(out.at(100, 100), 0);
    gfx::applyCommand(r, command(sim::kDrawFlip));
    gfx::composeFrame(r, state, out);
    EXPECT_EQ(out.at(100, 100), 2);
    EXPECT_EQ(out.at(100, 39), 0);  // the room starts at row 40
    EXPECT_EQ(r.drawPage, 1);
}

TEST(Renderer, TileObjectsAndRoomCommandsDrawIntoTheDrawPage) {
    FrameRenderer r = makeRenderer();
    // The column and row give x = 3 × 8 = 24 and y = 40 + 2 × 8 = 56, and the tile covers 16 × 16
    // pixels up to (39, 71).
    gfx::applyCommand(r, command(sim::kDrawTile, 0x10000 + 7, 3, 2));  // tile 7 at (24, 56)
    EXPECT_EQ(r.pages[0].at(24, 56), 7);
    EXPECT_EQ(r.pages[0].at(39, 71), 7);
    EXPECT_EQ(r.pages[0].at(24, 55), 0);
    EXPECT_EQ(r.pages[1].at(24, 56), 0);

    sim::DrawCommand objects = command(sim::kDrawObjects);
    // Each item is {number, column, y}: item 3 at column 10 starts at x 80. Item 9 is past the
    // fixture's six objects, so it draws nothing at column 20.
    objects.items = {{3, 10, 100}, {9, 20, 100}};
    gfx::applyCommand(r, objects);
    EXPECT_EQ(r.pages[0].at(85, 105), 4);  // item 3 at x 80
    EXPECT_EQ(r.pages[0].at(165, 105), 0);

    gfx::applyCommand(r, command(sim::kDrawRoom, 5));  // not a room: nothing
    EXPECT_EQ(r.pages[0].at(100, 100), 0);
    // The earlier tile survives, which shows that a room command does not clear the page before
    // drawing.
    gfx::applyCommand(r, command(sim::kDrawRoom, 2));  // empty cells draw nothing
    EXPECT_EQ(r.pages[0].at(24, 56), 7);
}

TEST(Renderer, PanelCommandsFillTheirPagesCache) {
    FrameRenderer r = makeRenderer();
    sim::DrawCommand panel = command(sim::kDrawPanel, 3, 2, 30, 80);
    panel.items = {{4, 0, 0}};
    gfx::applyCommand(r, panel);
    // Only the draw page's cache is filled, and unused inventory slots are -1.
    EXPECT_EQ(r.caches[0], (gfx::PanelCache{true, 3, 2, 30, 80, {4, -1, -1}}));
    EXPECT_FALSE(r.caches[1].valid);

    gfx::applyCommand(r, command(sim::kDrawEnergy, 0, 0, 12));
    gfx::applyCommand(r, command(sim::kDrawScore, 0, 0, 0, 90));
    EXPECT_EQ(r.caches[0].energy, 12);
    EXPECT_EQ(r.caches[0].score, 90);
    // Energy 12 lights the first bar column, so its pixel is the panel colour ORed with that
    // column's mask 5.
    EXPECT_EQ(r.pages[0].at(176, 6), gfx_test::kPanelColour | 5);
}

TEST(Renderer, InventoryCommandUpdatesBothPages) {
    FrameRenderer r = makeRenderer();
    sim::DrawCommand inventory = command(sim::kDrawInventory);
    // Two items, so the third slot in each cache is -1.
    inventory.items = {{2, 0, 0}, {0, 0, 0}};
    gfx::applyCommand(r, inventory);
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(r.pages[static_cast<std::size_t>(p)].at(21, 13), 3);
        EXPECT_EQ(r.pages[static_cast<std::size_t>(p)].at(37, 13), 1);
        EXPECT_EQ(r.pages[static_cast<std::size_t>(p)].at(53, 13), gfx_test::kPanelColour);
        // Both caches get the same inventory, so the panel stays right whichever page is shown.
        EXPECT_EQ(r.caches[static_cast<std::size_t>(p)].inventory,
                  (std::array<std::int32_t, 3>{2, 0, -1}));
    }
    gfx::applyCommand(r, command(sim::kDrawFlip));
    IndexedFrame out;
    gfx::composeFrame(r, sim::GameState{}, out);
    // After the flip the other page is shown, and it holds the items as well.
    EXPECT_EQ(out.at(21, 13), 3);
}

class ProduceFrame : public testing::Test {
  protected:
    FrameRenderer r = makeRenderer();
    IndexedFrame out;
    gfx::DacPalette palette{};
    std::optional<gfx::OpenBubble> bubble;
    // Holds pointers to the fixture's own members, so produceFrame writes the frame, palette and
    // bubble straight into them for the checks.
    gfx::FrameTarget target{&out, &palette, &bubble};
    sim::GameState live;
};

TEST_F(ProduceFrame, ABubbleTakesTheCommandsUpToItsFlip) {
    std::deque<sim::DrawCommand> queue;
    queue.push_back(command(sim::kDrawTile, 3, 0, 0));
    sim::DrawCommand b = command(sim::kDrawBubble, 2, 8, 4);
    b.text = "HI";
    queue.push_back(b);
    queue.push_back(command(sim::kDrawTile, 4, 2, 0));
    queue.push_back(command(sim::kDrawFlip));
    queue.push_back(command(sim::kDrawTile, 5, 4, 0));

    // The tile before the bubble, the bubble, the tile after it and the flip are all consumed.
    // Only the tile queued after the flip is left.
    EXPECT_EQ(gfx::produceFrame(r, queue, live, target), gfx::FrameOutcome::kBubbleOpened);
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.front().p1, 5);
    EXPECT_EQ(r.drawPage, 1);
    // The shown page holds both tiles and the bubble; the frame shows it too.
    EXPECT_EQ(r.shownPage().at(0, 40), 3);
    EXPECT_EQ(r.shownPage().at(16, 40), 4);
    EXPECT_EQ(out.at(16, 64), r.shownPage().at(16, 64));
    EXPECT_EQ(out.at(16 + 1, 64 + 1), 1);  // the bubble's white inside
    ASSERT_TRUE(bubble.has_value());
    EXPECT_EQ(bubble->command.text, "HI");
    // One mask byte for each pixel of the 320 x 200 frame.
    EXPECT_EQ(bubble->mask.size(), 64000u);
    EXPECT_EQ(palette, gfx::DacPalette{});  // no snapshot: the palette is left alone

    // The next call takes the last tile, meets no flip, bubble or snapshot, and composes a live
    // frame.
    EXPECT_EQ(gfx::produceFrame(r, queue, live, target), gfx::FrameOutcome::kLiveFrame);
    EXPECT_TRUE(queue.empty());
}

TEST_F(ProduceFrame, ASnapshotIsShownWithItsPaletteAndTheRestWaits) {
    auto snapshot = std::make_shared<sim::GameState>();
    snapshot->palette_current[0] = 33;
    snapshot->pframe = 0;
    snapshot->x = 100;
    snapshot->y = 100;
    live.x = 200;
    live.y = 100;
    std::deque<sim::DrawCommand> queue;
    // Has no snapshot attached, so produceFrame passes over it.
    queue.push_back(command(sim::kDrawSnapshot));  // without a snapshot: skipped
    sim::DrawCommand s = command(sim::kDrawSnapshot);
    s.snapshot = snapshot;
    queue.push_back(s);
    queue.push_back(command(sim::kDrawFlip));

    EXPECT_EQ(gfx::produceFrame(r, queue, live, target), gfx::FrameOutcome::kSnapshotShown);
    // The flip after the snapshot stays in the queue.
    EXPECT_EQ(queue.size(), 1u);
    EXPECT_EQ(palette[0], 33);
    EXPECT_EQ(out.at(100, 100), 15);  // the snapshot's player, not the live one
    EXPECT_EQ(out.at(200, 100), 0);

    // With no snapshot pending, the live state's player at x 200 is drawn and no bubble is opened.
    EXPECT_EQ(gfx::produceFrame(r, queue, live, target), gfx::FrameOutcome::kLiveFrame);
    EXPECT_EQ(out.at(200, 100), 15);
    EXPECT_FALSE(bubble.has_value());
}

}  // namespace
