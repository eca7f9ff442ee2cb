/*
 * Loads script blocks and entities. Each block has a label and a kind that decides how the rest of
 * the record is read: code blocks hold ops made of a name with string or integer operands, gfx
 * blocks a cols-by-rows tile list, touch blocks a box, and raw blocks only a byte count taken from
 * their hex text. Entities give a room, a position, three labels and state bytes. Both tables are
 * resized to their array lengths, and loading stops at the first refused record.
 */
#include <cinttypes>

#include "base/log.h"
#include "world/world_sections.h"

namespace world {

namespace {

bool loadOps(const Place& place, const Json& record, ScriptBlock& block) {
    const Json* ops = requireArray(place, record, "ops");
    if (ops == nullptr) return false;
    block.ops.reserve(ops->size());
    for (std::size_t i = 0; i < ops->size(); ++i) {
        const Json& op = (*ops)[i];
        const auto* name =
            op.is_array() && !op.empty() ? op[0].get_ptr<const std::string*>() : nullptr;
        if (name == nullptr) return refuse(place, "op %zu is not [opcode name, operands...]", i);
        // emplace_back returns the new op, so its operands are added in place.
        ScriptOp& out = block.ops.emplace_back();
        out.name = *name;
        for (std::size_t k = 1; k < op.size(); ++k) {
            int number = 0;
            // Strings are tried before numbers, so ["jump", "loop", 3] gets a text operand
            // followed by the number 3.
            if (const auto* text = op[k].get_ptr<const std::string*>()) {
                out.operands.emplace_back(*text);
            } else if (asInt(op[k], number)) {
                out.operands.emplace_back(number);
            } else {
                base::logMessage(base::kError, "script %s: bad operand of %s", block.label.c_str(),
                                 out.name.c_str());
                return false;
            }
        }
    }
    return true;
}

bool loadGraphicList(const Place& place, const Json& record, ScriptBlock& block) {
    // "cols" and "rows" are optional and keep the block's values when absent.
    if (!readInt(place, record, "cols", block.cols) ||
        !readInt(place, record, "rows", block.rows)) {
        return false;
    }
    const Json* tiles = requireArray(place, record, "tiles");
    if (tiles == nullptr) return false;
    for (const Json& tile : *tiles) {
        int number = 0;
        // Each tile must fit in 16 bits before it is narrowed to uint16_t.
        if (!asInt(tile, number) || number < 0 || number > 0xFFFF) {
            return refuse(place, "\"tiles\" holds a value that is not a tile number (0 to 65535)");
        }
        block.tiles.push_back(static_cast<std::uint16_t>(number));
    }
    // The count must be the product, taken in 64 bits; two negative sides whose product matches
    // are a list that draws no tile row, which the drawing allows.
    const std::int64_t size = std::int64_t{block.cols} * block.rows;
    if (static_cast<std::int64_t>(block.tiles.size()) != size) {
        base::logMessage(base::kError, "graphic list %s: %zu tiles for %dx%d", block.label.c_str(),
                         block.tiles.size(), block.cols, block.rows);
        return false;
    }
    return true;
}

bool loadBlock(const std::string& file, const Json& record, std::size_t index, ScriptBlock& block) {
    Place place{file, "script block " + std::to_string(index)};
    std::string kind;
    if (!isRecord(place, record) || !readString(place, record, "label", block.label) ||
        !readString(place, record, "kind", kind)) {
        return false;
    }
    // Messages use the label once there is one and keep the index for unlabeled blocks.
    if (!block.label.empty()) place.what = "script block " + block.label;
    // Kinds are matched exactly, and an absent "kind" leaves it empty, which ends at the
    // unknown-kind error.
    if (kind == "code") {
        block.kind = BlockKind::code;
        return loadOps(place, record, block);
    }
    if (kind == "gfx") {
        block.kind = BlockKind::gfx;
        return loadGraphicList(place, record, block);
    }
    if (kind == "touch") {
        block.kind = BlockKind::touch;
        return readInt(place, record, "dx", block.dx) && readInt(place, record, "dy", block.dy) &&
               readInt(place, record, "w", block.w) && readInt(place, record, "h", block.h);
    }
    if (kind == "raw") {
        block.kind = BlockKind::raw;
        std::string hex;
        if (!readString(place, record, "hex", hex)) return false;
        // Only a count is kept: "0a1b2" gives 5 / 2 = 2 bytes, and the digits are not decoded
        // here.
        block.rawBytes = static_cast<int>(hex.size() / 2);
        return true;
    }
    base::logMessage(base::kError, "script block %s: unknown kind '%s'", block.label.c_str(),
                     kind.c_str());
    return false;
}

// A label member: a string, or null for none. `anyNonString` also takes other types as none.
bool readLabel(const Place& place, const Json& record, const char* key, bool anyNonString,
               std::string& out) {
    // The key must be present even when its value is null.
    const Json* value = requireMember(place, record, key);
    if (value == nullptr) return false;
    if (const auto* text = value->get_ptr<const std::string*>()) {
        out = *text;
        return true;
    }
    // `step` is read with anyNonString set, so a number there counts as no label, while `touch`
    // and `gfx` refuse it; `out` keeps its value in both cases.
    if (value->is_null() || anyNonString) return true;
    return refuse(place, "\"%s\" is neither a string nor null", key);
}

bool loadEntity(const Place& place, const Json& record, Entity& entity) {
    if (!isRecord(place, record) || !readInt(place, record, "room", entity.room) ||
        !readInt(place, record, "x", entity.x) || !readInt(place, record, "y", entity.y) ||
        !readLabel(place, record, "step", true, entity.step) ||
        !readLabel(place, record, "touch", false, entity.touch) ||
        !readLabel(place, record, "gfx", false, entity.gfx)) {
        return false;
    }
    bool ok = true;
    // An absent "state" is accepted and leaves the entity's state bytes as they were.
    const Json* state = optionalArray(place, record, "state", ok);
    if (state == nullptr) return ok;
    for (std::size_t i = 0; i < state->size(); ++i) {
        const Json& value = (*state)[i];
        // Every element must be an integer, including those past the stored ones, so a float
        // anywhere refuses the entity.
        if (!value.is_number_integer()) {
            return refuse(place, "\"state\" is not an array of integers");
        }
        // Each value is taken modulo 256; only the first six are used.
        if (i < entity.state.size()) {
            const auto byte = base::readNumber(value, base::JsonNumber::kWrappedByte);
            // If readNumber gives nothing, the byte becomes 0.
            entity.state[i] = static_cast<std::uint8_t>(byte.value_or(0));
        }
    }
    return true;
}

}  // namespace

bool loadScripts(const std::string& file, const Json& doc, World& world) {
    const Json* scripts = requireObject(Place{file, {}}, doc, "scripts");
    if (scripts == nullptr) return false;
    const Json* blocks = requireArray(Place{file, "\"scripts\""}, *scripts, "blocks");
    if (blocks == nullptr) return false;
    world.scriptBlocks.resize(blocks->size());
    for (std::size_t i = 0; i < blocks->size(); ++i) {
        if (!loadBlock(file, (*blocks)[i], i, world.scriptBlocks[i])) return false;
    }
    return true;
}

bool loadEntities(const std::string& file, const Json& doc, World& world) {
    const Json* entities = requireArray(Place{file, {}}, doc, "entities");
    if (entities == nullptr) return false;
    world.entities.resize(entities->size());
    for (std::size_t i = 0; i < entities->size(); ++i) {
        const Place place{file, "entity " + std::to_string(i)};
        if (!loadEntity(place, (*entities)[i], world.entities[i])) return false;
    }
    return true;
}

}  // namespace world
