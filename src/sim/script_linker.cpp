// Links the world's script blocks in two passes: the first lays the blocks out in the DOS data
// segment and collects the labels, the second turns the ops into instructions.
#include <string_view>
#include <variant>

#include "base/log.h"
#include "sim/script_blocks.h"
#include "sim/script_opcodes.h"

namespace sim {

namespace {

using world::BlockKind;
using world::ScriptBlock;
using world::ScriptOp;

// Graphic-list and touch-box labels are needed only while linking. Code labels go straight into
// ScriptBlocks because codePosition looks them up later.
struct Labels {
    std::map<std::string, std::int32_t> graphics;  // label -> graphic list index
    std::map<std::string, std::int32_t> touch;     // label -> touch box index
};

// Consecutive code blocks run into each other; the last of a run gets an end marker.
bool endsCodeRun(const std::vector<ScriptBlock>& blocks, std::size_t i) {
    // Both passes call this, so the end markers layOut counts and the ones link emits fall at the
    // same positions. Any non-code block between two code blocks ends the run.
    return i + 1 == blocks.size() || blocks[i + 1].kind != BlockKind::code;
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Bytes of a text in the DOS game: each "\x" escape with two hexadecimal digits is one byte.
std::size_t textBytes(std::string_view text) {
    // Each loop turn counts one byte, and an escape needs all four characters: "a\x41b" counts 3,
    // and a trailing "\x4" counts 3 plain characters.
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < text.size(); ++bytes) {
        const bool escape = text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
                            isHexDigit(text[i + 2]) && isHexDigit(text[i + 3]);
        i += escape ? 4 : 1;
    }
    return bytes;
}

std::size_t instructionSize(const OpcodeInfo& info, const ScriptOp& op) {
    // One opcode byte, then per operand letter: two bytes for a word, the text's bytes plus one
    // for a text, and one byte for anything else. Operands "bw" give 4 bytes, and a text "hi"
    // gives 4.
    std::size_t size = 1;
    for (std::size_t k = 0; info.operands[k] != '\0'; ++k) {
        switch (info.operands[k]) {
            case 'w':
                size += 2;
                break;
            case 't': {
                const std::string* text =
                    k < op.operands.size() ? std::get_if<std::string>(&op.operands[k]) : nullptr;
                // A missing text fails the second pass; its size no longer matters.
                size += (text != nullptr ? textBytes(*text) : 0) + 1;
                break;
            }
            default:
                size += 1;
                break;
        }
    }
    return size;
}

std::uint16_t advance(std::uint16_t address, std::size_t bytes) {
    return static_cast<std::uint16_t>(address + bytes);  // the data segment wraps at 64 KiB
}

// Returns false so a caller can log and fail in a single return.
bool wrongType() {
    base::logMessage(base::kError,
                     "scripts: an operand has the wrong type (number, label or text)");
    return false;
}

// First pass: addresses, labels, graphic lists and touch boxes.
bool layOut(const std::vector<ScriptBlock>& blocks, ScriptBlocks& out, Labels& labels) {
    // count is the next instruction position. It must grow exactly as link emits instructions:
    // once per op other than "label", and once per end marker.
    std::uint16_t address = kScriptBaseAddress;
    std::int32_t count = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const ScriptBlock& block = blocks[i];
        switch (block.kind) {
            case BlockKind::code:
                // A block's label and any "label" op name the position of the next instruction; a
                // "label" op takes no slot and no bytes.
                out.codeLabels[block.label] = count;
                for (const ScriptOp& op : block.ops) {
                    if (op.name == "label") {
                        if (op.operands.empty()) {
                            base::logMessage(base::kError, "script %s: label lacks operands",
                                             block.label.c_str());
                            return false;
                        }
                        const std::string* name = std::get_if<std::string>(&op.operands[0]);
                        if (name == nullptr) return wrongType();
                        out.codeLabels[*name] = count;
                        continue;
                    }
                    const OpcodeInfo* info = findOpcode(op.name);
                    // An unknown opcode is rejected here, which lets link dereference findOpcode
                    // without a check.
                    if (info == nullptr) {
                        base::logMessage(base::kError, "script %s: unknown opcode '%s'",
                                         block.label.c_str(), op.name.c_str());
                        return false;
                    }
                    out.instructionAddresses.push_back(address);
                    address = advance(address, instructionSize(*info, op));
                    ++count;
                }
                if (endsCodeRun(blocks, i)) {
                    out.instructionAddresses.push_back(address);  // takes no bytes
                    ++count;
                }
                break;
            case BlockKind::gfx:
                labels.graphics[block.label] = static_cast<std::int32_t>(out.graphicLists.size());
                out.graphicLists.push_back({block.cols, block.rows, block.tiles});
                out.graphicListAddresses.push_back(address);
                // Two bytes per tile plus two more, so a 3 x 2 list takes 14 bytes.
                address = advance(address, 2 * block.tiles.size() + 2);
                break;
            case BlockKind::touch:
                // The box's code position is count, the first instruction of the very next block,
                // which is why that block has to be code.
                if (i + 1 == blocks.size() || blocks[i + 1].kind != BlockKind::code) {
                    base::logMessage(base::kError, "touch box %s is not followed by its code",
                                     block.label.c_str());
                    return false;
                }
                labels.touch[block.label] = static_cast<std::int32_t>(out.touchBoxes.size());
                out.touchBoxes.push_back({block.dx, block.dy, block.w, block.h, count});
                address = advance(address, 4);
                break;
            case BlockKind::raw:
                // Raw blocks only shift the addresses of what follows.
                address = advance(address, static_cast<std::size_t>(block.rawBytes));
                break;
        }
    }
    return true;
}

// A code label operand; a number is no label.
bool codeTarget(const ScriptBlocks& out, const std::string& block, const world::Operand& operand,
                std::int32_t& target) {
    // A number operand yields end() and so reports the same unknown-label error.
    const std::string* label = std::get_if<std::string>(&operand);
    const auto it = label != nullptr ? out.codeLabels.find(*label) : out.codeLabels.end();
    if (it == out.codeLabels.end()) {
        base::logMessage(base::kError, "script %s: jump to an unknown code label", block.c_str());
        return false;
    }
    target = it->second;
    return true;
}

bool linkWord(const ScriptBlocks& out, const Labels& labels, const std::string& block,
              const world::Operand& operand, Instruction& ins, std::size_t& slot) {
    // A word operand means different things per opcode: a graphic list index or code position goes
    // to target, a native number goes to native, and only plain numbers use an args slot.
    const std::string* text = std::get_if<std::string>(&operand);
    switch (ins.op) {
        case kSetw: {
            if (text == nullptr) return wrongType();
            const auto it = labels.graphics.find(*text);
            if (it == labels.graphics.end()) {
                base::logMessage(base::kError, "script %s: unknown graphic list", block.c_str());
                return false;
            }
            ins.target = it->second;
            return true;
        }
        case kGoto:
        case kSetscript:
            return codeTarget(out, block, operand, ins.target);
        case kNative:
        case kNativeEnd: {
            if (text == nullptr) return wrongType();
            const std::optional<std::uint8_t> native = findNative(*text);
            if (!native) {
                base::logMessage(base::kError, "script %s: unknown native '%s'", block.c_str(),
                                 text->c_str());
                return false;
            }
            ins.native = *native;
            return true;
        }
        default:  // "template", "teleport": a plain number
            if (text != nullptr) return wrongType();
            // slot is shared with linkOp, so numbers land in args in operand order whatever their
            // letter.
            ins.args[slot++] = std::get<int>(operand);
            return true;
    }
}

bool linkOp(const ScriptBlocks& out, const Labels& labels, const std::string& block,
            const OpcodeInfo& info, const ScriptOp& op, Instruction& ins) {
    ins.op = info.op;
    std::size_t slot = 0;
    // Operands are matched to the opcode's operand letters in order; extra script operands are
    // ignored, and missing ones fail.
    for (std::size_t k = 0; info.operands[k] != '\0'; ++k) {
        if (k >= op.operands.size()) {
            base::logMessage(base::kError, "script %s: %s lacks operands", block.c_str(),
                             op.name.c_str());
            return false;
        }
        const world::Operand& operand = op.operands[k];
        const std::string* text = std::get_if<std::string>(&operand);
        switch (info.operands[k]) {
            case 'b':
                if (text != nullptr) return wrongType();
                ins.args[slot++] = std::get<int>(operand);
                break;
            case 'r':
                // An 'r' operand stores its code position in target, as a goto word does.
                if (!codeTarget(out, block, operand, ins.target)) return false;
                break;
            case 'w':
                if (!linkWord(out, labels, block, operand, ins, slot)) return false;
                break;
            case 't':
                if (text == nullptr) return wrongType();
                ins.text = *text;
                break;
        }
    }
    return true;
}

// Second pass: the instructions.
bool link(const std::vector<ScriptBlock>& blocks, const Labels& labels, ScriptBlocks& out) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const ScriptBlock& block = blocks[i];
        // Walks the blocks exactly as layOut did, so instructions[k] matches
        // instructionAddresses[k] and every code position recorded in the first pass.
        if (block.kind != BlockKind::code) continue;
        for (const ScriptOp& op : block.ops) {
            if (op.name == "label") continue;
            Instruction& ins = out.instructions.emplace_back();
            if (!linkOp(out, labels, block.label, *findOpcode(op.name), op, ins)) return false;
        }
        if (endsCodeRun(blocks, i)) out.instructions.emplace_back().op = kEndMarker;
    }
    return true;
}

bool findLabel(const std::map<std::string, std::int32_t>& labels, const std::string& label,
               const char* what, std::int32_t& position) {
    // An empty label leaves position at its -1 default, meaning the entity has no such part.
    if (label.empty()) return true;  // none
    const auto it = labels.find(label);
    if (it == labels.end()) {
        base::logMessage(base::kError, "entity: unknown %s label %s", what, label.c_str());
        return false;
    }
    position = it->second;
    return true;
}

bool linkEntities(const world::World& world, const Labels& labels, ScriptBlocks& out) {
    // Entities are appended in World order, so entity k here is world entity k. Positions are cut
    // to 8-pixel cells: x 100 becomes 12.
    for (const world::Entity& entity : world.entities) {
        ScriptEntity& e = out.entities.emplace_back();
        e.room = static_cast<std::uint8_t>(entity.room);
        e.x8 = static_cast<std::uint8_t>(entity.x / 8);
        e.y8 = static_cast<std::uint8_t>(entity.y / 8);
        e.state = entity.state;
        if (!findLabel(out.codeLabels, entity.step, "step", e.step) ||
            !findLabel(labels.touch, entity.touch, "touch", e.touch) ||
            !findLabel(labels.graphics, entity.gfx, "graphic", e.gfx)) {
            return false;
        }
    }
    return true;
}

// The conversation template's four bubble positions.
void findTemplatePositions(ScriptBlocks& out) {
    // Scans forward from the label across block boundaries until four say_at are found; with
    // fewer, the remaining positions stay -1.
    const std::int32_t start = codePosition(out, kConversationLabel);
    if (start < 0) return;
    std::size_t found = 0;
    for (std::size_t ip = static_cast<std::size_t>(start);
         ip < out.instructions.size() && found < out.templatePositions.size(); ++ip) {
        if (out.instructions[ip].op == kSayAt) {
            out.templatePositions[found++] = static_cast<std::int32_t>(ip);
        }
    }
}

void buildAddressMaps(ScriptBlocks& out) {
    // Later positions normally replace earlier ones at a shared address, but emplace keeps an
    // existing entry. So an end marker never displaces code, while code at ip 11 replaces a marker
    // at ip 10 on the same address.
    for (std::size_t ip = 0; ip < out.instructions.size(); ++ip) {
        const std::uint16_t address = out.instructionAddresses[ip];
        // An end marker shares its address with whatever follows it; real code there wins.
        if (out.instructions[ip].op == kEndMarker) {
            out.instructionAtAddress.emplace(address, static_cast<std::int32_t>(ip));
        } else {
            out.instructionAtAddress[address] = static_cast<std::int32_t>(ip);
        }
    }
    // emplace keeps the first list found at an address.
    for (std::size_t i = 0; i < out.graphicLists.size(); ++i) {
        out.graphicListAtAddress.emplace(out.graphicListAddresses[i], static_cast<std::int32_t>(i));
    }
}

}  // namespace

ScriptBlocks loadScriptBlocks(const world::World& world) {
    // The passes must run in this order because link and linkEntities read the labels layOut
    // collected. On any failure the partly filled blocks are dropped in favour of an empty
    // ScriptBlocks.
    ScriptBlocks out;
    Labels labels;
    if (!layOut(world.scriptBlocks, out, labels) || !link(world.scriptBlocks, labels, out) ||
        !linkEntities(world, labels, out)) {
        return ScriptBlocks{};
    }
    // Both steps read the finished instructions, so they come after linking.
    findTemplatePositions(out);
    buildAddressMaps(out);
    out.ok = true;
    return out;
}

}  // namespace sim
