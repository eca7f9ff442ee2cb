/*
 * Checks which sprites composeFrame paints for a given sim::GameState. Each test renders the state
 * with a fresh FrameRenderer over the fixture graphics set and world, then reads single pixels of
 * the IndexedFrame. Tests start from quietState and edit only the fields one drawing rule reads.
 * Probes sit at a sprite's origin plus (1, 1), because every fixture frame has colour 15 at its
 * top-left pixel and the set's own colour elsewhere, so a reading of 0 means nothing was drawn
 * there.
 */
#include <gtest/gtest.h>

#include "gfx/compose.h"
#include "gfx_fixture.h"

namespace {

using gfx::IndexedFrame;
using namespace gfx_test;

// A state whose player stands out of sight (above the play area) unless a test moves it.
sim::GameState quietState(int room) {
    sim::GameState s;
    s.room = static_cast<std::uint8_t>(room);
    // The carried slot starts at frame 0xFF; tests that want it drawn set their own frame, such as
    // 9 or 3 below.
    s.carried.frame = 0xFF;
    s.first_actor = 0;
    return s;
}

sim::ActorRecord actor(int room, int x, int y, int frame = 0, int state = 0) {
    sim::ActorRecord a{};
    a.room = static_cast<std::uint8_t>(room);
    a.x = static_cast<std::int16_t>(x);
    a.y = static_cast<std::int16_t>(y);
    a.frame = static_cast<std::uint8_t>(frame);
    a.state = static_cast<std::uint8_t>(state);
    return a;
}

sim::ObjectRecord object(int room) {
    return sim::ObjectRecord{static_cast<std::uint8_t>(room), 0, 0, 0, 0, 0};
}

// A new renderer per call, so nothing drawn by one composition can carry into the next within a
// test.
IndexedFrame compose(const sim::GameState& state) {
    gfx::FrameRenderer r(fixtureSet(), fixtureWorld());
    IndexedFrame out;
    gfx::composeFrame(r, state, out);
    return out;
}

TEST(ComposeFrame, ActorsOfTheRoomRunFromTheFirstUntilAnotherRoom) {
    sim::GameState s = quietState(1);
    // Index 0 comes before the first actor, so (11, 61) stays 0. Indices 1 and 2 are room 1 and
    // are drawn. Index 3 is room 2 and ends the run, so index 4 is not drawn although it is room 1
    // again.
    s.first_actor = 1;
    for (const auto& a : {actor(1, 10, 60), actor(1, 20, 60), actor(1, 40, 60), actor(2, 60, 60),
                          actor(1, 80, 60)}) {
        s.actors.push_back(a);
    }
    const IndexedFrame out = compose(s);
    EXPECT_EQ(out.at(11, 61), 0);
    EXPECT_EQ(out.at(21, 61), kMiscColour);
    EXPECT_EQ(out.at(41, 61), kMiscColour);
    EXPECT_EQ(out.at(61, 61), 0);
    EXPECT_EQ(out.at(81, 61), 0);

    s.first_actor = -1;  // outside the list: no actor
    EXPECT_EQ(compose(s).at(21, 61), 0);
}

TEST(ComposeFrame, BallsAreShiftedByTheirRoomsPlaceInTheShaft) {
    // Ball rooms 27, 26, 25 of the fixture world: offsets 280, 120, -40.
    const int offsets[3] = {280, 120, -40};
    const int rooms[3] = {27, 26, 25};
    for (int i = 0; i < 3; ++i) {
        sim::GameState s = quietState(rooms[i]);
        // Ball y values are in shaft coordinates: in room 27, y 380 minus the offset 280 lands on
        // frame row 100, so all three rooms probe the same pixel.
        s.pool2[0] = actor(0, 100, 100 + offsets[i], 0, 1);
        s.pool2[3] = actor(0, 140, 100 + offsets[i], 0, 0);  // free: not drawn
        const IndexedFrame out = compose(s);
        EXPECT_EQ(out.at(101, 101), kMiscColour) << rooms[i];
        EXPECT_EQ(out.at(141, 101), 0) << rooms[i];
    }
    sim::GameState elsewhere = quietState(1);
    elsewhere.pool2[0] = actor(0, 100, 100, 0, 1);
    EXPECT_EQ(compose(elsewhere).at(101, 101), 0);
}

TEST(ComposeFrame, CarriedWalkerThrownAndChandelier) {
    sim::GameState s = quietState(29);
    s.carried = {50, 50, 9};  // frame 9 is drawn with frame 0
    s.mover = {0, 0, 150, 100};
    s.lifts.push_back(sim::LiftRecord{200, 60, 3, 0, 0, 29, 0, 0, 0, 0});
    s.current_lift = 0;
    IndexedFrame out = compose(s);
    EXPECT_EQ(out.at(51, 51), kBalloonColour);
    EXPECT_EQ(out.at(151, 101), kFrankColour);
    // Chandelier pixels at 201 and 233: a second copy starts 32 pixels right of x 200.
    EXPECT_EQ(out.at(201, 61), kChandelColour);
    EXPECT_EQ(out.at(233, 61), kChandelColour);

    s.carried.frame = 3;
    s.mover.frame = 0x80;
    s.lifts[0].type = 0;
    out = compose(s);
    EXPECT_EQ(out.at(51, 51), kBalloonOtherColour);
    EXPECT_EQ(out.at(151, 101), 0);
    EXPECT_EQ(out.at(201, 61), 0);

    s.carried.frame = 0x89;
    s.room = 28;
    s.mover.frame = 0;
    s.throw_ = {120, 90, 0};
    out = compose(s);
    EXPECT_EQ(out.at(51, 51), 0);
    EXPECT_EQ(out.at(151, 101), 0);  // the walker belongs to room 29
    EXPECT_EQ(out.at(121, 91), 0);   // flag 18 clear
    s.flags[18] = 1;
    EXPECT_EQ(compose(s).at(121, 91), kMiscColour);
}

TEST(ComposeFrame, HeldObject43OutlinesThePlayerAndItsGlueonButNotTheShades) {
    sim::GameState s = quietState(1);
    s.x = 100;
    s.y = 100;
    s.pframe = 26;  // the first frame with a glueon overlay: glueon frame 1
    for (int i = 0; i < 44; ++i) s.objects.push_back(object(1));
    IndexedFrame out = compose(s);
    EXPECT_EQ(out.at(100, 100), 15);
    EXPECT_EQ(out.at(101, 101), kWobbertColour);
    EXPECT_EQ(out.at(133, 101), kGlueonColour);

    // With object 43 at room 0xFE, only the colour-15 corner pixels remain of the player and of
    // the glueon 32 pixels to its right; their fills read 0.
    s.objects[43].room = 0xFE;
    out = compose(s);
    EXPECT_EQ(out.at(100, 100), 15);
    EXPECT_EQ(out.at(101, 101), 0);
    EXPECT_EQ(out.at(132, 100), 15);
    EXPECT_EQ(out.at(133, 101), 0);

    // Shades for player frame 1: entry (3, -2, frame 0), never outlined.
    s.pframe = 1;
    // With object 0 also at 0xFE, the shades entry (3, -2) puts the shades at (103, 98), and (104,
    // 99) shows their full colour although object 43 still outlines the player.
    s.objects[0].room = 0xFE;
    out = compose(s);
    EXPECT_EQ(out.at(104, 99), kShadesColour);
    s.pframe = 2;  // past the two shades entries
    EXPECT_EQ(compose(s).at(104, 99), 0);
}

}  // namespace
