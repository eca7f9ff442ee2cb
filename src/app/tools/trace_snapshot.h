#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/tools/trace_segment.h"
#include "sim/game_state.h"
#include "sim/script_blocks.h"

namespace app {

// Why one of the world's tables (objects, entities, actors, lifts) does not fit where the DOS game
// kept it, each ending where the next variable of the segment begins; empty when all fit. A world
// with more records than the DOS game had cannot be compared with its recordings.
std::string tableProblem(const sim::GameState& shape);

// Why 20 rows of 40 cells from this address are not inside the segment; empty when they are.
std::string cachePageFault(std::size_t address);

// A start state built from a recorded data segment, or why it cannot be.
using ImportResult = std::variant<sim::GameState, std::string>;

// Builds the state a recorded snapshot describes. `shape` is a new game of the same world: it gives
// the number of objects, entities, actors and lifts, and the few fields the DOS game kept nowhere
// (the fade switch, the conversation template). Fails with one text: an inventory slot, a script
// pointer, an entity's room, the shared thread's pointer, the first actor, or a table that does not
// lie inside the segment.
ImportResult importSnapshot(const Segment& segment, const sim::ScriptBlocks& blocks,
                            const sim::GameState& shape);

// The inverse of importSnapshot: the state written into a data segment as the DOS game kept it
// (what a recorder of the port's own runs would write). Empty when a table of the state does not
// fit in the segment.
std::optional<Segment> exportSnapshot(const sim::GameState& state, const sim::ScriptBlocks& blocks);

// A change made to the DOS game's memory during a recording: from the first row whose frame number
// is at least `frame`, the bytes at address.. are written.
struct Poke {
    long frame = 0;
    std::size_t address = 0;
    std::vector<std::uint8_t> bytes;
    std::string text;  // as written in run.json
};

// "FRAME:ADDRESS=BYTES" (decimal frame, hexadecimal address, hexadecimal byte pairs). Nothing for a
// text without ':' or '=' (such texts are notes, not pokes); an error text for one that has both
// but does not read.
std::variant<std::monostate, Poke, std::string> parsePoke(const std::string& text);

// Writes the poke's bytes into the state as the DOS game's memory would have changed; on failure
// the state is left as it was and the error text returned.
std::optional<std::string> applyPoke(const Poke& poke, sim::GameState& state);

}  // namespace app
