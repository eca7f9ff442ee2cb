// The shipped world document: it loads, and it gives every number the engine fixes a real use.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "base/asset_store.h"
#include "sim/script_blocks.h"
#include "support/test_support.h"
#include "world/world.h"

namespace {

// Loads the world once for every test in this file through a function-local static. On failure it
// records one failed expectation and hands back a default-constructed World, so later tests fail
// on their own size asserts instead of dereferencing an empty optional.
const world::World& shippedWorld() {
    static const std::optional<world::World> loaded =
        world::loadWorld(testing_support::sourceDir() / "data" / "world" / "world.json");
    EXPECT_TRUE(loaded.has_value());
    static const world::World empty;
    return loaded ? *loaded : empty;
}

// Position of a code label (a code block's label or a "label" op) in the flattened instructions.
std::optional<std::size_t> codeLabel(const world::World& w, const std::string& label,
                                     std::vector<const world::ScriptOp*>& ops) {
    // Flattens every code block in order, leaving out "label" ops, so a found position is the
    // index in ops of the instruction that follows the label. For example, a block labelled A
    // holding [x, label L, y] gives ops [x, y], with A at 0 and L at 1. When a label occurs twice,
    // the later one wins.
    std::optional<std::size_t> at;
    ops.clear();
    for (const world::ScriptBlock& b : w.scriptBlocks) {
        if (b.kind != world::BlockKind::code) continue;
        if (b.label == label) at = ops.size();
        for (const world::ScriptOp& op : b.ops) {
            if (op.name == "label") {
                if (!op.operands.empty() && op.operands[0] == world::Operand{label})
                    at = ops.size();
                continue;
            }
            ops.push_back(&op);
        }
    }
    return at;
}

bool roomInList(const std::vector<int>& list, int room) {
    return std::find(list.begin(), list.end(), room) != list.end();
}

// Rooms 75 and 76 are the title and end backdrops, and no exits lead out of them. The loop below
// also keeps every room exit below 75, so nothing walks into a backdrop, and keeps each door exit
// a valid index into doors.
TEST(ShippedWorld, HasTheRoomsAndScreensOfTheEngine) {
    const world::World& w = shippedWorld();
    ASSERT_EQ(w.rooms.size(), 77u);
    ASSERT_EQ(w.screens.count("title"), 1u);
    ASSERT_EQ(w.screens.count("end"), 1u);
    EXPECT_EQ(w.screens.at("title").room, 75);
    EXPECT_EQ(w.screens.at("end").room, 76);
    for (int backdrop : {75, 76}) {
        const world::Room& r = w.rooms[backdrop];
        EXPECT_EQ(r.up.kind, world::Exit::Kind::none) << backdrop;
        EXPECT_EQ(r.down.kind, world::Exit::Kind::none) << backdrop;
        EXPECT_EQ(r.left.kind, world::Exit::Kind::none) << backdrop;
        EXPECT_EQ(r.right.kind, world::Exit::Kind::none) << backdrop;
    }
    EXPECT_EQ(w.rules.newGame.room, 2);
    for (const world::Room& r : w.rooms) {
        EXPECT_FALSE(r.name.empty()) << r.id;
        for (const world::Exit* e : {&r.up, &r.down, &r.left, &r.right}) {
            if (e->kind == world::Exit::Kind::room) {
                EXPECT_LT(e->target, 75) << r.id;
            }
            if (e->kind == world::Exit::Kind::door) {
                EXPECT_LT(e->target, (int)w.doors.size()) << r.id;
            }
        }
    }
    for (const world::Door& d : w.doors) EXPECT_LT(d.room, 75);
    for (const char* name : {"title", "ending", "game_over"})
        EXPECT_EQ(w.screenTexts.count(name), 1u) << name;
}

// Every string the game draws must keep to these characters: object names, bubbles, screen text
// items, and the last operand of each say or say_at. A say whose last operand is not a string
// throws bad_variant_access, which gtest reports as a failure.
TEST(ShippedWorld, TextsUseOnlyTheLettersOfTheFont) {
    const world::World& w = shippedWorld();
    const std::string allowed = " !(),.:;>?@0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ\n";
    auto check = [&](const std::string& text) {
        EXPECT_EQ(text.find_first_not_of(allowed), std::string::npos) << text;
    };
    for (const std::string& n : w.objectNames) check(n);
    for (const auto& [name, text] : w.bubbles) check(text);
    for (const auto& [name, items] : w.screenTexts)
        for (const world::TextItem& it : items)
            if (it.kind == world::TextItem::Kind::text) check(it.text);
    for (const world::ScriptBlock& b : w.scriptBlocks)
        for (const world::ScriptOp& op : b.ops)
            if (op.name == "say" || op.name == "say_at")
                check(std::get<std::string>(op.operands.back()));
    for (const char* name : {"fire_puzzle", "object_2C_a", "object_2C_b"})
        EXPECT_EQ(w.bubbles.count(name), 1u);
}

TEST(ShippedWorld, GivesTheFixedEntitiesLabelsAndConversationTheirUse) {
    const world::World& w = shippedWorld();
    // The size assert has to come before indexing entities 81 and 85.
    ASSERT_GE(w.entities.size(), 86u);  // the flash pads are entities 81 and 85
    EXPECT_EQ(w.entities[81].room, 61);
    EXPECT_EQ(w.entities[85].room, 62);
    EXPECT_EQ(w.entities[26].step, "");  // the shared thread's context runs no thread of its own
    ASSERT_LT(w.rules.liftSwitchEntity, (int)w.entities.size());
    EXPECT_FALSE(w.entities[w.rules.liftSwitchEntity].touch.empty());

    std::vector<const world::ScriptOp*> ops;
    for (const char* label :
         {sim::kSharedThreadLabel, sim::kSharedThreadNextLabel, sim::kFlashEntitiesLabel})
        EXPECT_TRUE(codeLabel(w, label, ops)) << label;
    // Counts say_at ops from the conversation label onward and stops at four. The count can
    // therefore reach four only if that many follow the label in flattened order, even when they
    // cross into later blocks.
    const std::optional<std::size_t> talk = codeLabel(w, sim::kConversationLabel, ops);
    ASSERT_TRUE(talk);
    int sayAts = 0;
    for (std::size_t i = *talk; i < ops.size() && sayAts < 4; ++i)
        sayAts += ops[i]->name == "say_at";
    EXPECT_EQ(sayAts, 4);

    // Collects the first operand of each native op, using at() so an op with no operands throws
    // rather than reading out of range. Because natives is a set, each count below is 0 or 1, so
    // the check only proves that the name is present.
    std::set<std::string> natives;
    for (const world::ScriptBlock& b : w.scriptBlocks)
        for (const world::ScriptOp& op : b.ops)
            if (op.name == "native" || op.name == "native_end")
                natives.insert(std::get<std::string>(op.operands.at(0)));
    for (const char* n : {"spawn_ball", "shared_thread_next", "throw_start", "throw_fall",
                          "lift29_up", "lift29_down", "lift29_type2", "ride_right", "ride_left",
                          "on_tile_38C", "objects_at_spot", "flash_to_room_61"})
        EXPECT_EQ(natives.count(n), 1u) << n;
}

TEST(ShippedWorld, PutsTheFixedMechanismsInTheirRooms) {
    const world::World& w = shippedWorld();
    const world::Rules& r = w.rules;
    EXPECT_EQ(r.ballRooms, (std::vector<int>{25, 26, 27}));
    for (int room : {25, 26, 27}) EXPECT_TRUE(roomInList(r.sharedThreadRooms, room)) << room;

    // lifts: the room-29 lift is the third record, its stops are entries 16 and 17
    ASSERT_GE(w.lifts.size(), 4u);
    // The goods lift is found by position (the third lift record), so reordering lifts in the
    // document breaks this test.
    const world::Lift& goods = w.lifts[2];
    EXPECT_TRUE(goods.room == 29 || goods.room == 30);
    ASSERT_GE(w.liftStops.size(), 18u);
    ASSERT_TRUE(w.liftStops[16] && w.liftStops[17]);
    EXPECT_EQ(w.liftStops[16]->room, 29);
    EXPECT_EQ(w.liftStops[17]->room, 30);
    EXPECT_TRUE(goods.startStop == 30 || goods.startStop == 32);
    // Exactly one lift of type 3 is required, and at least one of type 0.
    EXPECT_EQ(std::count_if(w.lifts.begin(), w.lifts.end(),
                            [](const world::Lift& l) { return l.type == 3; }),
              1);
    EXPECT_GE(std::count_if(w.lifts.begin(), w.lifts.end(),
                            [](const world::Lift& l) { return l.type == 0; }),
              1);

    // objects the engine names by number or id
    ASSERT_GT(w.objects.size(), 66u);
    for (int index : {0, 29, 30, 40, 43, 44, 45, 66}) EXPECT_LT(w.objects[index].id, 78) << index;
    EXPECT_EQ(w.objects[30].id, 30);
    EXPECT_EQ(w.objects[44].id, 44);
    // Exactly one object may have id 42, since an engine lookup by id needs one match.
    EXPECT_EQ(std::count_if(w.objects.begin(), w.objects.end(),
                            [](const world::Object& o) { return o.id == 42; }),
              1);
    EXPECT_EQ(r.batObject, 40);
    EXPECT_EQ(r.followerObject, 45);
    EXPECT_FALSE(r.liftDeckObjects.empty());
    EXPECT_FALSE(r.doorTuneRooms.empty());
    EXPECT_FALSE(r.dropAnywhere.rooms.empty());

    // the fire puzzle and the win: every object named exists, the win's objects all start in a room
    for (int index : {r.firePuzzle.carried, r.firePuzzle.placed, r.firePuzzle.reveals}) {
        EXPECT_GE(index, 0);
        EXPECT_LT(index, (int)w.objects.size());
    }
    ASSERT_FALSE(r.winObjects.empty());
    // Each win index is asserted in range before it is used to index objects; a negative room
    // would mean the object is already gone when a game starts.
    for (int index : r.winObjects) {
        ASSERT_LT(index, (int)w.objects.size());
        EXPECT_GE(w.objects[index].room, 0) << index;  // not "used up" before the game starts
    }

    // the follower's rooms hold no other actor, and it starts in one of them
    int followers = 0;
    // Actor state 5 marks the follower: exactly one must exist and it must be in rooms 49, 50, 66
    // or 67, and no other actor may stand in those rooms.
    for (const world::Actor& a : w.actors) {
        if (a.state == 5) {
            ++followers;
            EXPECT_TRUE(a.room == 49 || a.room == 50 || a.room == 66 || a.room == 67);
        } else {
            EXPECT_FALSE(a.room == 49 || a.room == 50 || a.room == 66 || a.room == 67) << a.room;
        }
    }
    EXPECT_EQ(followers, 1);

    // the balloon pads stand where the rides start
    auto hasTile = [&](int room, int tile) {
        for (const world::TileRow& row : w.rooms[room].tiles)
            if (std::find(row.begin(), row.end(), tile) != row.end()) return true;
        return false;
    };
    EXPECT_TRUE(hasTile(51, r.rideTile));
    EXPECT_TRUE(hasTile(53, r.rideTile));
}

TEST(ShippedWorld, LinksItsScriptBlocks) {
    const world::World& w = shippedWorld();
    // Captures stderr so that any diagnostic the loader prints fails the test even when it still
    // reports ok.
    testing::internal::CaptureStderr();
    const sim::ScriptBlocks blocks = sim::loadScriptBlocks(w);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(blocks.ok);
    EXPECT_EQ(blocks.entities.size(), w.entities.size());
    for (const char* label : {sim::kConversationLabel, sim::kSharedThreadLabel,
                              sim::kSharedThreadNextLabel, sim::kFlashEntitiesLabel}) {
        EXPECT_EQ(blocks.codeLabels.count(label), 1u) << label;
    }
    for (std::int32_t position : blocks.templatePositions) EXPECT_GE(position, 0);
}

// A count from one of the art's documents ("count", or the length of "frames").
int artCount(const std::string& file, const char* key) {
    // Parses with exceptions off, so a missing file or bad JSON gives a non-object value and the
    // count falls to 0. An array counts its length, an integer is taken as it is, and any other
    // value gives 0.
    const std::optional<std::string> text =
        base::readText(testing_support::sourceDir() / "data" / file);
    EXPECT_TRUE(text.has_value()) << file;
    const nlohmann::json doc = nlohmann::json::parse(text.value_or(""), nullptr, false);
    if (!doc.is_object() || !doc.contains(key)) return 0;
    const nlohmann::json& v = doc[key];
    return v.is_array() ? (int)v.size() : v.is_number_integer() ? v.get<int>() : 0;
}

TEST(ShippedWorld, UsesOnlyTilesGraphicsAndFramesTheArtHas) {
    const world::World& w = shippedWorld();
    const int tiles = artCount("assets/graphics/tiles.json", "count");
    const int items = artCount("assets/graphics/objects.json", "count");
    const int frames = artCount("assets/graphics/sprites/misc.json", "frames");
    // A count below 1384 stops the test here, before a wrong tile count makes every check below
    // fail.
    ASSERT_GE(tiles, 1384);
    for (const world::Room& r : w.rooms)
        for (const world::TileRow& row : r.tiles)
            for (std::uint16_t t : row) EXPECT_LT(t, tiles) << "room " << r.id;
    for (const auto& [name, screen] : w.screens)
        for (const world::TileRow& row : screen.header)
            for (std::uint16_t t : row) EXPECT_LT(t, tiles) << name;
    for (const world::ScriptBlock& b : w.scriptBlocks)
        for (std::uint16_t t : b.tiles) EXPECT_LT(t, tiles) << b.label;
    // Object graphics are checked against the objects sheet's count, and actor frames against the
    // frames of misc.json only.
    for (const world::Object& o : w.objects) EXPECT_LT(o.graphic, items) << o.id;
    for (const world::ActorType& type : w.actorTypes) {
        for (int f : type.framesLeft) EXPECT_LT(f, frames);
        for (int f : type.framesRight) EXPECT_LT(f, frames);
    }
}

}  // namespace
