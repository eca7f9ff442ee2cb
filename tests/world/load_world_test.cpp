/*
 * Tests that world::loadWorld and world::parseWorld turn a JSON world document into a
 * world::World. One test loads a complete fixture and checks every section field by field. Others
 * check the defaults used when rules or optional sections are absent, and that over-long names and
 * off-screen text positions are kept as given. The last two check that a missing file or a too-old
 * schema gives no World and one error line naming the file. Standard error is captured around each
 * load, so a test can require the log to be empty or to hold exactly the expected message.
 */
#include "world/world.h"

#include <gtest/gtest.h>

#include <array>

#include "base/asset_store.h"
#include "support/test_support.h"
#include "world_test_support.h"

namespace {

using world::Exit;
using world_tests::minimalWorld;
using world_tests::parse;

// The path is built once, when the program starts, from the support fixtures folder; the first
// test expects this file to load without a single message.
const std::filesystem::path kComplete = testing_support::fixturesDir() / "world" / "complete.json";

TEST(LoadWorld, ReadsEveryFieldOfTheDocument) {
    // Capture starts before the load so that any warning printed while reading the complete
    // document makes the next check fail.
    testing::internal::CaptureStderr();
    const std::optional<world::World> w = world::loadWorld(kComplete);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(w.has_value());
    // The fixture uses schema 9 while the minimal document uses 8, so both accepted schemas are
    // covered.
    EXPECT_EQ(w->schema, 9);

    ASSERT_EQ(w->rooms.size(), 2u);
    const world::Room& cellar = w->rooms[0];
    EXPECT_EQ(cellar.name, "CELLAR");
    // Tiles are indexed [row][column]: [9][19] is the last cell of the 10-row, 20-column grid that
    // the refusal messages require.
    EXPECT_EQ(cellar.tiles[0][0], 0);
    EXPECT_EQ(cellar.tiles[9][19], 199);
    // A null exit reads as a default-constructed Exit.
    EXPECT_EQ(cellar.up, Exit{});
    // A plain integer exit becomes a room exit and an object with "door" becomes a door exit;
    // these are the accepted forms the refusal test lists besides null.
    EXPECT_EQ(cellar.down, (Exit{Exit::Kind::room, 1}));
    EXPECT_EQ(cellar.left, (Exit{Exit::Kind::door, 0}));
    // The second room carries an explicit id of 7, so ids are read from the document rather than
    // taken from list positions.
    EXPECT_EQ(w->rooms[1].id, 7);
    EXPECT_EQ(w->rooms[1].name, "");
    // 65535 is the largest tile id a row accepts; the refusal test rejects 65536.
    EXPECT_EQ(w->rooms[1].tiles[0][5], 65535);

    ASSERT_EQ(w->screens.count("title"), 1u);
    EXPECT_EQ(w->screens.at("title").room, 1);
    // A header has two rows of 20 values, so [1][19] is its last cell.
    EXPECT_EQ(w->screens.at("title").header[1][19], 219);

    ASSERT_EQ(w->doors.size(), 2u);
    EXPECT_EQ(w->doors[0].room, 1);
    EXPECT_EQ(w->doors[0].rawX, 40);
    EXPECT_EQ(w->doors[0].rawY, -1);  // null keeps the player's y
    EXPECT_EQ(w->doors[1].room, 0);
    EXPECT_EQ(w->doors[1].rawX, -1);
    EXPECT_EQ(w->doors[1].rawY, 96);

    // Blocks keep document order: graphic list, touch box, code and raw, in that order.
    ASSERT_EQ(w->scriptBlocks.size(), 4u);
    const world::ScriptBlock& gfx = w->scriptBlocks[0];
    EXPECT_EQ(gfx.kind, world::BlockKind::gfx);
    EXPECT_EQ(gfx.label, "G_1");
    EXPECT_EQ(gfx.cols, 3);
    EXPECT_EQ(gfx.rows, 2);
    // The graphic's tiles stay one flat row-major list whose length must equal cols times rows,
    // here 3 × 2 = 6.
    EXPECT_EQ(gfx.tiles, (std::vector<std::uint16_t>{1, 2, 3, 4, 5, 65535}));
    const world::ScriptBlock& touch = w->scriptBlocks[1];
    EXPECT_EQ(touch.kind, world::BlockKind::touch);
    // Touch box offsets may be negative.
    EXPECT_EQ((std::array{touch.dx, touch.dy, touch.w, touch.h}), (std::array{-8, 4, 3, 2}));
    const world::ScriptBlock& code = w->scriptBlocks[2];
    EXPECT_EQ(code.kind, world::BlockKind::code);
    ASSERT_EQ(code.ops.size(), 4u);
    EXPECT_EQ(code.ops[2].name, "say");
    // An operand holds either an integer or a string; the refusal test rejects fractional and list
    // operands.
    EXPECT_EQ(code.ops[2].operands, (std::vector<world::Operand>{3, std::string("HELLO")}));
    EXPECT_EQ(w->scriptBlocks[3].kind, world::BlockKind::raw);
    EXPECT_EQ(w->scriptBlocks[3].rawBytes, 3);

    ASSERT_EQ(w->entities.size(), 2u);
    const world::Entity& e = w->entities[0];
    EXPECT_EQ((std::array{e.room, e.x, e.y}), (std::array{1, 16, 48}));
    EXPECT_EQ((std::array{e.step, e.touch, e.gfx}),
              (std::array<std::string, 3>{"L_1", "T_1", "G_1"}));
    // Eight values: the first six, each modulo 256.
    EXPECT_EQ(e.state, (std::array<std::uint8_t, 6>{1, 2, 44, 255, 5, 6}));
    EXPECT_EQ(w->entities[1].step, "");  // a number is no label
    EXPECT_EQ(w->entities[1].state, (std::array<std::uint8_t, 6>{}));

    ASSERT_EQ(w->objects.size(), 3u);
    const world::Object& lamp = w->objects[0];
    // Object name is an integer, not a string; every field is compared at once through one array.
    EXPECT_EQ((std::array{lamp.id, lamp.room, lamp.x, lamp.y, lamp.graphic, lamp.name}),
              (std::array{30, 1, 24, 100, 3, 0}));
    // Objects 1 and 2 share the same expected pattern: id equal to their position, with -1 for
    // room and name.
    for (int i : {1, 2}) {
        EXPECT_EQ(w->objects[i].id, i);
        EXPECT_EQ(w->objects[i].room, -1);
        EXPECT_EQ(w->objects[i].name, -1);
    }
    EXPECT_EQ(w->objectNames, (std::vector<std::string>{"LAMP", "KEY"}));

    // at() would throw if "title" were absent, so this line also proves that the section exists.
    const std::vector<world::TextItem>& title = w->screenTexts.at("title");
    ASSERT_EQ(title.size(), 4u);
    // An "at" item becomes a position item holding its column and row; a tag item keeps its tag in
    // text.
    EXPECT_EQ(title[0].kind, world::TextItem::Kind::position);
    EXPECT_EQ((std::array{title[0].column, title[0].row}), (std::array{2, 3}));
    EXPECT_EQ(title[1].kind, world::TextItem::Kind::style);
    EXPECT_EQ(title[1].text, "shadow");
    EXPECT_EQ(title[2].kind, world::TextItem::Kind::text);
    EXPECT_EQ(title[2].text, "PRESS FIRE");
    EXPECT_EQ(title[3].kind, world::TextItem::Kind::text);  // any other tag draws its text
    // Bubble text keeps its embedded newline.
    EXPECT_EQ(w->bubbles.at("fire_puzzle"), "HOT\nHOT");

    ASSERT_EQ(w->actors.size(), 2u);
    const world::Actor& a = w->actors[0];
    // Actor values are not narrowed: rangeA is negative and rangeB is above a byte.
    EXPECT_EQ((std::array{a.room, a.x, a.y, a.state, a.frame, a.anim, a.rangeA, a.rangeB, a.graphic,
                          a.dir}),
              (std::array{1, 10, 20, 3, 4, 5, -6, 700, 14, 1}));
    ASSERT_EQ(w->actorTypes.size(), 2u);
    EXPECT_EQ(w->actorTypes[0].box, (std::array{1, 2, 3, 4}));
    EXPECT_EQ(w->actorTypes[0].animDivisor, 2);
    EXPECT_EQ(w->actorTypes[0].framesRight, (std::vector<int>{3, 4}));
    EXPECT_EQ(w->actorTypes[1].offset, 14);
    EXPECT_EQ(w->actorTypes[1].box, (std::array{5, 0, 0, 0}));
    EXPECT_EQ(w->actorTypes[1].animDivisor, 1);
    EXPECT_EQ(w->actorTypes[1].framesPerDir, 1);
    // The tail arrives as hexadecimal digit pairs and is decoded into one byte per pair.
    EXPECT_EQ(w->actorTypesTail, (std::vector<std::uint8_t>{0x0A, 0xFF}));

    ASSERT_EQ(w->lifts.size(), 2u);
    const world::Lift& lift = w->lifts[0];
    EXPECT_EQ((std::array{lift.room, lift.x, lift.y, lift.type, lift.dir, lift.wWords, lift.h,
                          lift.state}),
              (std::array{1, 5, 6, 0, 1, 2, 8, 4}));
    EXPECT_EQ(lift.width, 0x1234);
    EXPECT_EQ(lift.top, -2);
    EXPECT_EQ(lift.startStop, 4);     // no "start_stop": its state
    EXPECT_EQ(w->lifts[1].width, 0);  // "raw10" of two values
    EXPECT_EQ(w->lifts[1].top, 0);
    EXPECT_EQ(w->lifts[1].startStop, 2);
    ASSERT_EQ(w->liftStops.size(), 4u);
    // Null stops stay as empty optionals, so every stop keeps its list position.
    EXPECT_FALSE(w->liftStops[0].has_value());
    // A present stop is a [y, room] pair.
    EXPECT_EQ(w->liftStops[2]->y, 50);
    EXPECT_EQ(w->liftStops[2]->room, 1);

    const world::Rules& r = w->rules;
    EXPECT_EQ((std::array{r.newGame.room, r.newGame.x, r.newGame.y, r.newGame.lives}),
              (std::array{1, 8, 9, 5}));
    EXPECT_EQ(r.energyFull, 40);
    const world::Rules::FirePuzzle& f = r.firePuzzle;
    // flag has a narrower type, so int{} is needed for std::array to deduce one element type; the
    // refusal test limits flag to 0–255.
    EXPECT_EQ((std::array{f.carried, f.placed, f.room, f.minX8, f.minY, f.reveals, int{f.flag}}),
              (std::array{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(r.storyFlag, 22);
    EXPECT_EQ(r.loneObjectFlag, 23);
    EXPECT_EQ(r.liftDeckObjects, (std::vector<int>{1, 2}));
    EXPECT_EQ(r.winObjects, (std::vector<int>{0}));
    EXPECT_EQ(r.batObject, 1);
    EXPECT_EQ(r.ballRooms, (std::vector<int>{25, 26, 27}));
    EXPECT_EQ(r.sharedThreadRooms, (std::vector<int>{4}));
    EXPECT_EQ(r.liftSwitchEntity, 1);
    EXPECT_EQ(r.rideTile, 900);
    EXPECT_EQ(r.doorTuneRooms, (std::vector<int>{1}));
    EXPECT_EQ(r.dropAnywhere.rooms, (std::vector<int>{1}));
    EXPECT_EQ(r.dropAnywhere.y, 80);
    EXPECT_EQ(r.followerObject, 2);
}

TEST(LoadWorld, RulesDefaultToTheShippedGame) {
    // Three shapes must give the same defaults: no "rules" key at all, an empty object, and empty
    // fire_puzzle and new_game objects.
    for (const nlohmann::json& rules : {nlohmann::json(), nlohmann::json::object(),
                                        nlohmann::json{{"fire_puzzle", nlohmann::json::object()},
                                                       {"new_game", nlohmann::json::object()}}}) {
        nlohmann::json doc = minimalWorld();
        // A null entry stands for leaving the "rules" key out entirely.
        if (!rules.is_null()) doc["rules"] = rules;
        const world_tests::Parsed parsed = parse(doc);
        ASSERT_TRUE(parsed.world.has_value()) << parsed.log;
        const world::Rules& r = parsed.world->rules;
        EXPECT_EQ((std::array{r.newGame.room, r.newGame.x, r.newGame.y, r.newGame.lives}),
                  (std::array{2, 106, 144, 3}));
        EXPECT_EQ(r.energyFull, 46);
        const world::Rules::FirePuzzle& f = r.firePuzzle;
        EXPECT_EQ(
            (std::array{f.carried, f.placed, f.room, f.minX8, f.minY, f.reveals, int{f.flag}}),
            (std::array{-1, -1, -1, 0, 0, -1, 0}));
        // The two flags are wrapped in int{} for the same reason as the puzzle flag: they are
        // narrower than int.
        EXPECT_EQ((std::array{int{r.storyFlag}, int{r.loneObjectFlag}, r.batObject,
                              r.liftSwitchEntity, r.rideTile, r.dropAnywhere.y, r.followerObject}),
                  (std::array{21, 6, 40, 9, 908, 88, 45}));
        // With no rules given, every list rule is empty.
        EXPECT_TRUE(r.liftDeckObjects.empty() && r.winObjects.empty() && r.ballRooms.empty() &&
                    r.sharedThreadRooms.empty() && r.doorTuneRooms.empty() &&
                    r.dropAnywhere.rooms.empty());
    }
}

TEST(LoadWorld, OptionalSectionsMayBeAbsent) {
    // The minimal document must load without a single log line.
    const world_tests::Parsed parsed = parse(minimalWorld());
    ASSERT_TRUE(parsed.world.has_value()) << parsed.log;
    EXPECT_EQ(parsed.log, "");
    const world::World& w = *parsed.world;
    // Schema 8 is the oldest schema accepted; 7 is refused.
    EXPECT_EQ(w.schema, 8);
    EXPECT_EQ(w.rooms.size(), 1u);
    EXPECT_EQ(w.rooms[0].id, 0);
    // Every section left out of the minimal document comes back as an empty container.
    EXPECT_TRUE(w.screens.empty() && w.doors.empty() && w.objects.empty() &&
                w.objectNames.empty() && w.screenTexts.empty() && w.bubbles.empty() &&
                w.actorTypes.empty() && w.actorTypesTail.empty() && w.liftStops.empty());
}

// Names and positions the panel or the screen cannot show whole are kept as given: drawing clips
// them (a 25-character name runs past the name field, a text at column -3 loses its first cells).
TEST(LoadWorld, KeepsWhatIsDrawnClipped) {
    // A one-mebibyte name shows there is no length limit, and an empty name shows there is no
    // minimum.
    const std::string names[] = {std::string(25, 'N'), std::string(1 << 20, 'M'), ""};
    for (const std::string& name : names) {
        nlohmann::json doc = minimalWorld();
        doc["rooms"][0]["name"] = name;
        const world_tests::Parsed parsed = parse(doc);
        ASSERT_TRUE(parsed.world.has_value()) << name.size() << parsed.log;
        EXPECT_EQ(parsed.world->rooms[0].name, name);
    }
    const std::array<int, 2> places[] = {
        {-3, 0}, {39, 25}, {40, -1}, {2147483647, 2147483647}, {-2147483647 - 1, 3}};
    for (const auto& [column, row] : places) {
        nlohmann::json doc = minimalWorld();
        // The first inner list has three elements, so nlohmann builds an array of two items, not
        // an object.
        doc["texts"]["screens"]["title"] = {{"at", column, row}, {"text", "PRESS FIRE"}};
        const world_tests::Parsed parsed = parse(doc);
        ASSERT_TRUE(parsed.world.has_value()) << column << "," << row << " " << parsed.log;
        EXPECT_EQ(parsed.log, "");
        // Item 0 is the "at" item; its column and row must come back exactly as written.
        const world::TextItem& at = parsed.world->screenTexts.at("title")[0];
        EXPECT_EQ((std::array{at.column, at.row}), (std::array{column, row}));
    }
}

TEST(LoadWorld, SchemaNineIsAccepted) {
    nlohmann::json doc = minimalWorld();
    doc["schema"] = 9;
    EXPECT_TRUE(parse(doc).world.has_value());
}

TEST(LoadWorld, MissingFileIsReportedByTheReader) {
    testing_support::TempDir tmp;
    testing::internal::CaptureStderr();
    // The temporary folder is empty, so the file cannot be opened.
    EXPECT_FALSE(world::loadWorld(tmp / "world.json").has_value());
    // This message has no "file:" prefix; genericText gives the path in the form the reader
    // prints.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[error] cannot open " + base::genericText(tmp / "world.json") + "\n");
}

TEST(LoadWorld, MessagesNameTheFileAsGiven) {
    testing_support::TempDir tmp;
    // The document has the right format but no schema, which reads as schema 0 and is refused with
    // the path as it was given.
    testing_support::writeText(tmp / "world.json", "{\"format\": \"wobbert-world\"}");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(world::loadWorld(tmp / "world.json").has_value());
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "[error] " + base::genericText(tmp / "world.json") +
            ": schema 0 is older than 8; regenerate it with tools/content/world/make_world.py\n");
}

}  // namespace
