/*
 * Checks GameState as a value. It covers the fields that default to something other than zero, the
 * byte generator behind nextRandom, deep copies and equality across its record lists, and the
 * capacity limit of FixedList. It also checks the byte layouts of object, actor and lift records
 * and their round trips through toBytes and fromBytes.
 */
#include "sim/game_state.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using sim::ActorRecord;
using sim::GameState;
using sim::LiftRecord;
using sim::ObjectRecord;

TEST(NextRandom, FollowsTheGeneratorFromTheNewGameSeed) {
    GameState s;
    s.rng = {0x44, 0x61, 0x53};
    std::vector<int> got;
    for (int i = 0; i < 5; ++i) got.push_back(sim::nextRandom(s));
    EXPECT_EQ(got, (std::vector<int>{240, 189, 92, 220, 191}));
    // The state shifts one byte along per call, the new byte last.
    EXPECT_EQ(s.rng, (std::array<std::uint8_t, 3>{92, 220, 191}));
}

TEST(NextRandom, StaysAtZeroFromAZeroSeed) {
    // A default GameState's generator bytes give 0 on every call, so no seed means every random
    // draw is 0.
    GameState s;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(sim::nextRandom(s), 0);
}

TEST(GameState, DefaultsThatAreNotZero) {
    const GameState s;
    EXPECT_EQ(s.input, (std::array<std::uint8_t, 2>{0, 0xFF}));
    EXPECT_EQ(s.inventory, (std::array<std::int32_t, 3>{-1, -1, -1}));
    EXPECT_EQ(s.entity_room, -1);
    EXPECT_EQ(s.fade_enabled, 1);
    EXPECT_EQ(s.batted, -1);
    EXPECT_EQ(s.shared_ip, -1);
    EXPECT_EQ(s.mover.frame, 0xFF);
    EXPECT_EQ(s.current_lift, -1);
    EXPECT_TRUE(s.objects.empty() && s.entities.empty() && s.actors.empty() && s.lifts.empty());
    for (const auto& ball : s.pool2) EXPECT_EQ(ball, ActorRecord{});
}

TEST(GameState, CopiesAreDeepAndCompareByValue) {
    GameState a;
    a.objects.push_back({3, 4, 100, 7, 0, 12});
    a.objects.push_back({254, 1, 2, 3, 1, 44});
    a.entities.push_back({5, -1, 2, 0, -1, 9});
    a.actors.push_back({10, 20, 1, 3, 0, 2, 5, 50, 6, 1});
    a.lifts.push_back({100, 120, 0, 2, 1, 4, 3, 8, 40, -4});
    a.tile_cache[1][19][39] = 0xFFFF;

    // Changing each of b's lists leaves a's elements untouched, so the lists are held by value,
    // and operator== compares their contents.
    GameState b = a;
    EXPECT_EQ(a, b);
    b.objects[1].room = 3;
    b.entities[0].wait = 1;
    b.actors[0].x = -5;
    b.lifts[0].top = 2;
    EXPECT_EQ(a.objects[1].room, 254);
    EXPECT_EQ(a.entities[0].wait, 2);
    EXPECT_EQ(a.actors[0].x, 10);
    EXPECT_EQ(a.lifts[0].top, -4);
    EXPECT_NE(a, b);

    // Assignment over a state with longer lists leaves exactly the source's elements.
    GameState c;
    for (int i = 0; i < 5; ++i) c.objects.push_back({});
    c = a;
    EXPECT_EQ(c.objects.size(), 2u);
    EXPECT_EQ(c, a);
}

TEST(GameState, ListsRefuseElementsBeyondTheirCapacity) {
    sim::FixedList<ObjectRecord, 2> list;
    EXPECT_TRUE(list.push_back({}));
    EXPECT_TRUE(list.push_back({}));
    // A full list returns false from push_back and keeps its size instead of growing or
    // overwriting.
    EXPECT_FALSE(list.push_back({}));
    EXPECT_EQ(list.size(), 2u);
}

TEST(RecordBytes, ObjectIsSixBytesInFieldOrder) {
    const ObjectRecord o{0xFE, 17, 144, 33, 1, 78};
    EXPECT_EQ(o.toBytes(), (ObjectRecord::Bytes{0xFE, 17, 144, 33, 1, 78}));
    EXPECT_EQ(ObjectRecord::fromBytes(o.toBytes()), o);
}

TEST(RecordBytes, ActorIsFourteenLittleEndianBytes) {
    ActorRecord a{};
    a.x = -2;
    a.y = 0x01E0;
    a.frame = 20;
    a.state = 5;
    a.anim = 7;
    a.room = 66;
    a.range_a = -17;
    a.range_b = 0x1234;
    a.type = 0x2A;
    a.dir = 1;
    // Values are little-endian: x -2 is FE FF, y 0x01E0 is E0 01, range_a -17 is EF FF and range_b
    // 0x1234 is 34 12. Frame, state, anim, room, type and dir take one byte each, giving 14 bytes
    // in all.
    const ActorRecord::Bytes expected{0xFE, 0xFF, 0xE0, 0x01, 20,   5,    7,
                                      66,   0xEF, 0xFF, 0x34, 0x12, 0x2A, 1};
    EXPECT_EQ(a.toBytes(), expected);
    EXPECT_EQ(ActorRecord::fromBytes(expected), a);
}

TEST(RecordBytes, LiftIsThirteenBytesWithASignedTop) {
    LiftRecord l{};
    l.x = 0x0120;
    l.y = -40;
    l.type = 3;
    l.stop = 30;
    l.dir = 1;
    l.room = 29;
    l.w_words = 4;
    l.h = 22;
    l.width = 0x0102;
    l.top = -3;
    // The last byte holds top as a signed byte, -3 as 0xFD, while x, y and width take two
    // little-endian bytes each, so y -40 is D8 FF.
    const LiftRecord::Bytes expected{0x20, 0x01, 0xD8, 0xFF, 3, 30, 1, 29, 4, 22, 0x02, 0x01, 0xFD};
    EXPECT_EQ(l.toBytes(), expected);
    EXPECT_EQ(LiftRecord::fromBytes(expected), l);
    // Every byte value survives the round trip in every position.
    for (int v = 0; v < 256; ++v) {
        LiftRecord::Bytes bytes;
        bytes.fill(static_cast<std::uint8_t>(v));
        EXPECT_EQ(LiftRecord::fromBytes(bytes).toBytes(), bytes);
    }
}

}  // namespace
