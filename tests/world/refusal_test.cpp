// Every broken document is refused with exactly one error line and no World.
#include <gtest/gtest.h>

#include <functional>

#include "world_test_support.h"

namespace {

using nlohmann::json;
using world_tests::minimalWorld;
using world_tests::parse;
using world_tests::parseText;

// Both checks together require no World and exactly one "[error]" line; any extra warning or
// second message makes the log differ.
void expectRefused(const world_tests::Parsed& parsed, const std::string& message) {
    EXPECT_FALSE(parsed.world.has_value());
    EXPECT_EQ(parsed.log, "[error] " + message + "\n");
}

// Joins count zeros with single spaces: zeros(3) gives "0 0 0" and zeros(0) gives an empty string.
std::string zeros(int count) {
    std::string row;
    for (int i = 0; i < count; ++i) row += i == 0 ? "0" : " 0";
    return row;
}

TEST(WorldRefusal, NotAWorldDocument) {
    // The texts are: empty, not JSON, not an object, cut short, no format, a format with a
    // trailing space, a numeric format, another format, and text after the object. All give the
    // same message.
    const char* const texts[] = {
        "",
        "not json",
        "[1, 2]",
        "{\"format\": \"wobbert-world\", \"schema\": 8, \"rooms\": [",  // truncated
        "{\"schema\": 8}",
        "{\"format\": \"wobbert-world \"}",
        "{\"format\": 1}",
        "{\"format\": \"wobbert-save\"}",
        "{\"format\": \"wobbert-world\"} trailing",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        expectRefused(parseText(text), "w.json: not a wobbert-world document");
    }
    // Cut anywhere, a valid document is no document at all.
    const std::string whole = minimalWorld().dump();
    // Sampling every seventh prefix keeps the loop short; cut never reaches the full length, so
    // every prefix is incomplete, starting with the empty string at cut 0.
    for (std::size_t cut = 0; cut < whole.size(); cut += 7) {
        expectRefused(parseText(whole.substr(0, cut)), "w.json: not a wobbert-world document");
    }
}

TEST(WorldRefusal, OldSchema) {
    json doc = minimalWorld();
    doc["schema"] = 7;
    expectRefused(
        parse(doc),
        "w.json: schema 7 is older than 8; regenerate it with tools/content/world/make_world.py");
    // With "schema" removed, the schema reads as 0 and gets the "older" message, not a missing-key
    // message.
    doc.erase("schema");
    expectRefused(
        parse(doc),
        "w.json: schema 0 is older than 8; regenerate it with tools/content/world/make_world.py");
    // A string "9" is refused by type; it is not converted to a number.
    doc["schema"] = "9";
    expectRefused(parse(doc), "w.json: \"schema\" is not a 32-bit integer");
}

TEST(WorldRefusal, TileRows) {
    // The bad rows are: 19 or 21 values, a value past 65535, a word, a negative, a fraction,
    // hexadecimal notation, and an empty row.
    const std::string bad[] = {
        zeros(19),         zeros(21),          zeros(19) + " 65536", zeros(20) + " x",
        zeros(19) + " -1", zeros(19) + " 1.5", zeros(19) + " 0x1",   ""};
    for (const std::string& row : bad) {
        SCOPED_TRACE(row);
        json doc = minimalWorld();
        doc["rooms"][0]["id"] = 12;
        doc["rooms"][0]["tiles"][4] = row;
        // The message names the room by its id, 12, not by its position 0.
        expectRefused(parse(doc), "room 12 row 4: expected 20 tile ids");
    }
    json doc = minimalWorld();
    // A row that is a number instead of a string gets the same message.
    doc["rooms"][0]["tiles"][9] = 5;
    expectRefused(parse(doc), "room 0 row 9: expected 20 tile ids");
    doc = minimalWorld();
    // Leading tabs, runs of spaces and a trailing newline are allowed: whitespace only separates
    // the 20 values.
    doc["rooms"][0]["tiles"][0] = "\t " + zeros(10) + "    " + zeros(10) + " \n";
    EXPECT_TRUE(parse(doc).world.has_value());
}

TEST(WorldRefusal, Exits) {
    // The rejected exits are: a float, a string, a list, a fractional door, an empty object, a
    // boolean, and a value past 32 bits.
    for (const json& exit : {json(3.0), json("3"), json::array({3}), json{{"door", 2.5}},
                             json::object(), json(true), json(5000000000LL)}) {
        SCOPED_TRACE(exit.dump());
        json doc = minimalWorld();
        doc["rooms"][0]["exits"]["left"] = exit;
        expectRefused(parse(doc), "room 0: bad exit");
    }
    // The accepted forms are null, an integer room, and an object holding an integer door.
    for (const json& exit : {json(), json(3), json{{"door", 3}}}) {
        json doc = minimalWorld();
        doc["rooms"][0]["exits"]["left"] = exit;
        EXPECT_TRUE(parse(doc).world.has_value()) << exit.dump();
    }
    json doc = minimalWorld();
    // All four exit keys must be present even when they are null. This message carries the
    // "w.json:" prefix, unlike "bad exit".
    doc["rooms"][0]["exits"].erase("down");
    expectRefused(parse(doc), "w.json: room 0: exit \"down\" is missing");
}

TEST(WorldRefusal, GraphicListSize) {
    json doc = minimalWorld();
    doc["scripts"]["blocks"].push_back({{"kind", "gfx"},
                                        {"label", "G_6CB1"},
                                        {"cols", 3},
                                        {"rows", 2},
                                        {"tiles", {1, 2, 3, 4, 5}}});
    // The count must equal cols × rows: 5 tiles against 3 × 2 = 6.
    expectRefused(parse(doc), "graphic list G_6CB1: 5 tiles for 3x2");
    doc["scripts"]["blocks"][0] = {
        {"kind", "gfx"}, {"label", "G_neg"}, {"cols", -1}, {"rows", 2}, {"tiles", {1, 2}}};
    // -1 × 2 = -2, which does not equal 2, so the list is refused.
    expectRefused(parse(doc), "graphic list G_neg: 2 tiles for -1x2");
    // Two negative sides whose product is the count are a list as the rule reads.
    doc["scripts"]["blocks"][0] = {
        {"kind", "gfx"}, {"label", "G_negneg"}, {"cols", -1}, {"rows", -1}, {"tiles", {1}}};
    EXPECT_TRUE(parse(doc).world.has_value());
    // A block with neither side and no tiles is accepted as well.
    doc["scripts"]["blocks"][0] = {{"kind", "gfx"}, {"label", "G_none"}, {"tiles", json::array()}};
    EXPECT_TRUE(parse(doc).world.has_value());
}

// A change to the minimal document and the one message it must give.
struct Case {
    // Shown through SCOPED_TRACE, so a failure says which case broke.
    const char* name;
    std::function<void(json&)> change;
    // Expected text without the "[error] " prefix and trailing newline, which expectRefused adds.
    std::string message;
};

const json kCode = {{"kind", "code"}, {"label", "L_1"}, {"ops", json::array({{"end"}})}};

// The three groups differ in form: fixed messages have no "w.json:" prefix, while missing-key and
// wrong-type messages have one.
std::vector<Case> cases() {
    return {
        // The fixed messages, in the order the document is checked.
        {"too few tile rows", [](json& d) { d["rooms"][0]["tiles"].erase(0); },
         "room 0: expected 10 tile rows"},
        {"too many tile rows", [](json& d) { d["rooms"][0]["tiles"].push_back(zeros(20)); },
         "room 0: expected 10 tile rows"},
        {"short header",
         [](json& d) {
             // A header needs two rows, so a single row reports row 1 as bad.
             d["screens"] = {{"end", {{"header", {zeros(20)}}}}};
         },
         "screen end: bad header row 1"},
        {"bad header row",
         [](json& d) {
             // The first row holds only 2 values, so row 0 is reported before row 1 is read.
             d["screens"] = {{"end", {{"header", {zeros(2), zeros(20)}}}}};
         },
         "screen end: bad header row 0"},
        {"bad operand",
         [](json& d) {
             // A fractional operand is refused, and the message names the opcode it belongs to.
             d["scripts"]["blocks"] = {{{"kind", "code"},
                                        {"label", "L_7"},
                                        {"ops", json::array({json::array({"wait", 1.5})})}}};
         },
         "script L_7: bad operand of wait"},
        {"array operand",
         [](json& d) {
             // A list as an operand is refused just as a fraction is.
             d["scripts"]["blocks"] = {
                 {{"kind", "code"}, {"label", "L_7"}, {"ops", {{"say", 1, {"HI"}}}}}};
         },
         "script L_7: bad operand of say"},
        {"unknown kind",
         [](json& d) {
             // An unknown kind is quoted in the message.
             d["scripts"]["blocks"] = {{{"kind", "data"}, {"label", "D_1"}}};
         },
         "script block D_1: unknown kind 'data'"},
        {"no kind",
         [](json& d) {
             // A block with no "kind" is reported as the empty kind.
             d["scripts"]["blocks"] = {{{"label", "D_1"}}};
         },
         "script block D_1: unknown kind ''"},

        // Missing required keys.
        {"no rooms", [](json& d) { d.erase("rooms"); }, "w.json: \"rooms\" is missing"},
        {"no tiles", [](json& d) { d["rooms"][0].erase("tiles"); },
         "w.json: room 0: \"tiles\" is missing"},
        {"no exits", [](json& d) { d["rooms"][0].erase("exits"); },
         "w.json: room 0: \"exits\" is missing"},
        {"no header",
         [](json& d) {
             // A screen entry needs a header even when it has nothing else.
             d["screens"] = {{"end", json::object()}};
         },
         "w.json: screen end: \"header\" is missing"},
        {"door without raw_y",
         [](json& d) {
             // A door is named by its position, and "raw_y" is required even though only its
             // absence is tested.
             d["doors"] = {{{"raw_x", 1}}};
         },
         "w.json: door 0: \"raw_y\" is missing"},
        {"no scripts", [](json& d) { d.erase("scripts"); }, "w.json: \"scripts\" is missing"},
        {"no blocks", [](json& d) { d["scripts"].erase("blocks"); },
         "w.json: \"scripts\": \"blocks\" is missing"},
        {"code without ops",
         [](json& d) {
             // A block with a label is named by that label.
             d["scripts"]["blocks"] = {{{"kind", "code"}, {"label", "L_1"}}};
         },
         "w.json: script block L_1: \"ops\" is missing"},
        {"gfx without tiles",
         [](json& d) {
             // A block without a label is named by its position, 0.
             d["scripts"]["blocks"] = {{{"kind", "gfx"}}};
         },
         "w.json: script block 0: \"tiles\" is missing"},
        {"no entities", [](json& d) { d.erase("entities"); }, "w.json: \"entities\" is missing"},
        {"entity without gfx",
         [](json& d) {
             // "step", "touch" and "gfx" must all be present even when null.
             d["entities"] = {{{"step", nullptr}, {"touch", nullptr}}};
         },
         "w.json: entity 0: \"gfx\" is missing"},
        {"object without name",
         [](json& d) {
             d["objects"] = {{{"room", 1}}};
         },
         "w.json: object 0: \"name\" is missing"},
        {"no actors", [](json& d) { d.erase("actors"); }, "w.json: \"actors\" is missing"},
        {"actor type without box",
         [](json& d) {
             // The box is required even when both frame lists are given.
             d["actor_types"] = {{{"frames_left", {1}}, {"frames_right", {1}}}};
         },
         "w.json: actor type 0: \"box\" is missing"},
        {"no lifts", [](json& d) { d.erase("lifts"); }, "w.json: \"lifts\" is missing"},
        {"lift without raw10", [](json& d) { d["lifts"] = {json::object()}; },
         "w.json: lift 0: \"raw10\" is missing"},
        {"win without objects",
         [](json& d) {
             // A "win" rule needs its "objects" list.
             d["rules"] = {{"win", json::object()}};
         },
         "w.json: rule \"win\": \"objects\" is missing"},

        // Wrong JSON types.
        {"rooms not an array", [](json& d) { d["rooms"] = json::object(); },
         "w.json: \"rooms\" is not an array"},
        {"room not an object", [](json& d) { d["rooms"][0] = 5; }, "w.json: room 0: not an object"},
        {"string id", [](json& d) { d["rooms"][0]["id"] = "5"; },
         "w.json: room 0: \"id\" is not a 32-bit integer"},
        {"numeric name", [](json& d) { d["rooms"][0]["name"] = 5; },
         "w.json: room 0: \"name\" is not a string"},
        {"tiles not an array", [](json& d) { d["rooms"][0]["tiles"] = zeros(20); },
         "w.json: room 0: \"tiles\" is not an array"},
        {"exits not an object", [](json& d) { d["rooms"][0]["exits"] = json::array(); },
         "w.json: room 0: \"exits\" is not an object"},
        {"screens not an object", [](json& d) { d["screens"] = json::array(); },
         "w.json: \"screens\" is not an object"},
        {"screen room a float",
         [](json& d) {
             // 1.0 is a float in JSON and is refused even though its value is whole.
             d["screens"] = {{"end", {{"room", 1.0}, {"header", {zeros(20), zeros(20)}}}}};
         },
         "w.json: screen end: \"room\" is not a 32-bit integer"},
        {"doors not an array", [](json& d) { d["doors"] = 1; },
         "w.json: \"doors\" is not an array"},
        {"door room a string",
         [](json& d) {
             // A door room written as a string is not converted.
             d["doors"] = {{{"room", "2"}, {"raw_x", 1}, {"raw_y", 2}}};
         },
         "w.json: door 0: \"room\" is not a 32-bit integer"},
        {"scripts not an object", [](json& d) { d["scripts"] = json::array(); },
         "w.json: \"scripts\" is not an object"},
        {"op not an array",
         [](json& d) {
             // ["end"] here is a bare string, not a list, so op 0 is not an opcode list.
             d["scripts"]["blocks"] = {{{"kind", "code"}, {"label", "L_1"}, {"ops", {"end"}}}};
         },
         "w.json: script block L_1: op 0 is not [opcode name, operands...]"},
        {"op name a number",
         [](json& d) {
             // An op whose first element is a number is refused with the same text.
             d["scripts"]["blocks"] = {{{"kind", "code"}, {"ops", {{1, 2}}}}};
         },
         "w.json: script block 0: op 0 is not [opcode name, operands...]"},
        {"gfx tile out of range",
         [](json& d) {
             // 70000 is past the tile range of 0 to 65535.
             d["scripts"]["blocks"] = {
                 {{"kind", "gfx"}, {"cols", 1}, {"rows", 1}, {"tiles", {70000}}}};
         },
         "w.json: script block 0: \"tiles\" holds a value that is not a tile number (0 to 65535)"},
        {"hex not a string",
         [](json& d) {
             // A raw block's "hex" must be a string.
             d["scripts"]["blocks"] = {{{"kind", "raw"}, {"hex", 12}}};
         },
         "w.json: script block 0: \"hex\" is not a string"},
        {"touch label a number",
         [](json& d) {
             // A label may be a string or null, never a number.
             d["entities"] = {{{"step", nullptr}, {"touch", 3}, {"gfx", nullptr}}};
         },
         "w.json: entity 0: \"touch\" is neither a string nor null"},
        {"state of strings",
         [](json& d) {
             // One string inside "state" is enough to refuse the whole array.
             d["entities"] = {
                 {{"step", nullptr}, {"touch", nullptr}, {"gfx", nullptr}, {"state", {1, "2"}}}};
         },
         "w.json: entity 0: \"state\" is not an array of integers"},
        {"object x a float",
         [](json& d) {
             // 2.5 is not an integer.
             d["objects"] = {{{"room", 1}, {"name", 1}, {"x", 2.5}}};
         },
         "w.json: object 0: \"x\" is not a 32-bit integer"},
        {"names not strings",
         [](json& d) {
             // A single number among the names refuses the list.
             d["object_names"] = {"A", 1};
         },
         "w.json: \"object_names\" is not an array of strings"},
        {"texts not an object", [](json& d) { d["texts"] = "x"; },
         "w.json: \"texts\" is not an object"},
        {"screen text not a list",
         [](json& d) {
             // A screen text must be a list of items.
             d["texts"]["screens"] = {{"title", "x"}};
         },
         "w.json: screen text title: not an array of items"},
        {"at without row",
         [](json& d) {
             // An "at" item with a column but no row is refused.
             d["texts"]["screens"] = {{"title", json::array({json::array({"at", 1})})}};
         },
         "w.json: screen text title: an \"at\" item needs a column and a row (integers)"},
        {"text item without text",
         [](json& d) {
             // A tag item needs its text as a second element.
             d["texts"]["screens"] = {{"title", {{"text"}}}};
         },
         "w.json: screen text title: an item is not [\"at\", column, row] or [tag, text]"},
        {"bubble not a string",
         [](json& d) {
             // A bubble must be a single string.
             d["texts"]["bubbles"] = {{"hi", {"A"}}};
         },
         "w.json: bubble hi: not a string"},
        {"actor x huge",
         [](json& d) {
             // 4294967296 is 2^32, past any 32-bit integer.
             d["actors"] = {{{"x", 4294967296LL}}};
         },
         "w.json: actor 0: \"x\" is not a 32-bit integer"},
        {"box of strings",
         [](json& d) {
             d["actor_types"] = {{{"box", {"1"}}, {"frames_left", {1}}, {"frames_right", {1}}}};
         },
         "w.json: actor type 0: \"box\" is not an array of integers"},
        {"negative type offset",
         [](json& d) {
             // The offset must lie from 0 to 65535, so -1 is refused.
             d["actor_types"] = {
                 {{"offset", -1}, {"box", {1}}, {"frames_left", {1}}, {"frames_right", {1}}}};
         },
         "w.json: actor type 0: \"offset\" is not an integer from 0 to 65535"},
        {"tail not hexadecimal", [](json& d) { d["actor_types_tail"] = "0g"; },
         "w.json: \"actor_types_tail\" is not hexadecimal digit pairs"},
        {"raw10 not an array",
         [](json& d) {
             d["lifts"] = {{{"raw10", 3}}};
         },
         "w.json: lift 0: \"raw10\" is not an array of integers"},
        {"lift stop of three",
         [](json& d) {
             // Stop 0 is a valid null, so the three-element stop is reported as stop 1.
             d["lift_stops"] = {nullptr, {1, 2, 3}};
         },
         "w.json: lift stop 1: neither null nor [y, room] (integers)"},
        {"rules not an object", [](json& d) { d["rules"] = json::array(); },
         "w.json: \"rules\" is not an object"},
        {"energy_full a string",
         [](json& d) {
             d["rules"] = {{"energy_full", "46"}};
         },
         "w.json: rules: \"energy_full\" is not a 32-bit integer"},
        {"bat not an object",
         [](json& d) {
             d["rules"] = {{"bat", 40}};
         },
         "w.json: rules: \"bat\" is not an object"},
        {"ball rooms of floats",
         [](json& d) {
             d["rules"] = {{"ball_rooms", {25.0}}};
         },
         "w.json: rules: \"ball_rooms\" is not an array of integers"},
        {"flag beyond the flags",
         [](json& d) {
             // 256 is one past the largest flag, 255.
             d["rules"] = {{"object_2C", {{"flag", 256}}}};
         },
         "w.json: rule \"object_2C\": \"flag\" is not an integer from 0 to 255"},
        {"new game lives a string",
         [](json& d) {
             // A nested rule is named as rule "new_game" and its key is checked for type.
             d["rules"] = {{"new_game", {{"lives", "3"}}}};
         },
         "w.json: rule \"new_game\": \"lives\" is not a 32-bit integer"},
    };
}

TEST(WorldRefusal, EveryFaultGivesOneMessage) {
    // Each case edits its own copy of the minimal document, so each fault is tested alone.
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        json doc = minimalWorld();
        c.change(doc);
        expectRefused(parse(doc), c.message);
    }
}

}  // namespace
