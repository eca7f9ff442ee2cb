#pragma once

#include <string>
#include <vector>

#include "app/tools/trace_segment.h"
#include "sim/game_state.h"
#include "sim/script_blocks.h"

namespace app {

// One compared entry: the port's values and the recorded ones, in the same order.
struct FieldEntry {
    std::string name;
    std::vector<long> port;
    std::vector<long> original;
};

// The whole comparison of a state with a recorded snapshot, or why it cannot be made (a table of
// the state, or a tile-cache page the snapshot points at, lies outside the segment).
struct FieldTable {
    std::vector<FieldEntry> entries;
    std::string fault;
};

FieldTable buildFieldTable(const sim::GameState& state, const Segment& segment,
                           const sim::ScriptBlocks& blocks);

// "name: port P, original O" for up to 4 values (a single value plain, more in "[a b]"); for 5 or
// more "name: (index port/original)" with " [i] p/o" for at most 12 differing indices.
std::string describeDifference(const FieldEntry& entry);

}  // namespace app
