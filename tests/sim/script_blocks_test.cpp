/*
 * Tests how loadScriptBlocks links a World's script blocks. It lays the blocks out at consecutive
 * addresses from 0x6CB1 and turns code ops into instructions whose jump and graphic targets are
 * block indices. Adjacent code blocks share one end marker. It resolves touch boxes and entities
 * to indices, and a link error leaves one line on stderr. The helpers build blocks of each kind
 * and a World around them. link captures stderr while linking so that cases can compare the exact
 * log, and linkOk expects success with nothing logged.
 */
#include "sim/script_blocks.h"

#include <gtest/gtest.h>

#include "sim/script_opcodes.h"
#include "support/test_support.h"

namespace {

using sim::ScriptBlocks;
using world::BlockKind;
using world::Operand;
using world::ScriptBlock;
using world::ScriptOp;

ScriptOp op(std::string name, std::vector<Operand> operands = {}) {
    return ScriptOp{std::move(name), std::move(operands)};
}

ScriptBlock code(std::string label, std::vector<ScriptOp> ops) {
    ScriptBlock block;
    block.kind = BlockKind::code;
    block.label = std::move(label);
    block.ops = std::move(ops);
    return block;
}

ScriptBlock gfx(std::string label, int cols, int rows) {
    ScriptBlock block;
    block.kind = BlockKind::gfx;
    block.label = std::move(label);
    block.cols = cols;
    block.rows = rows;
    // One tile per cell, valued from 900 upward, so a list of cols by rows cells holds that many
    // tiles.
    for (int i = 0; i < cols * rows; ++i)
        block.tiles.push_back(static_cast<std::uint16_t>(900 + i));
    return block;
}

ScriptBlock touch(std::string label) {
    ScriptBlock block;
    block.kind = BlockKind::touch;
    block.label = std::move(label);
    // Fixed offsets and size, checked back on the linked touch box in the first test.
    block.dx = -8;
    block.dy = 16;
    block.w = 4;
    block.h = 3;
    return block;
}

ScriptBlock raw(int bytes) {
    ScriptBlock block;
    block.kind = BlockKind::raw;
    block.label = "R";
    // A raw block only takes up rawBytes of address space. It still ends a run of code, so the
    // code block before it gets an end marker.
    block.rawBytes = bytes;
    return block;
}

world::World worldOf(std::vector<ScriptBlock> blocks, std::vector<world::Entity> entities = {}) {
    world::World w;
    w.scriptBlocks = std::move(blocks);
    w.entities = std::move(entities);
    return w;
}

struct Linked {
    ScriptBlocks blocks;
    std::string log;
};

Linked link(const world::World& w) {
    // Link errors are written to stderr, so capturing it around the call lets each case compare
    // the exact message.
    testing::internal::CaptureStderr();
    Linked linked{sim::loadScriptBlocks(w), {}};
    linked.log = testing::internal::GetCapturedStderr();
    return linked;
}

Linked linkOk(const world::World& w) {
    Linked linked = link(w);
    EXPECT_TRUE(linked.blocks.ok);
    EXPECT_EQ(linked.log, "");
    return linked;
}

const std::string k15 = "FIFTEEN LETTERS";

TEST(ScriptBlocks, AddressesFollowTheDosDataSegment) {
    const ScriptBlocks b = linkOk(worldOf({
                                      gfx("G_first", 3, 2),  // 0x6CB1, 14 bytes
                                      touch("T_1"),          // 0x6CBF, 4 bytes
                                      code("L_A", {op("wait", {5}), op("say", {1, k15})}),
                                      raw(3),
                                      gfx("G_second", 1, 1),
                                      code("L_B", {op("end")}),
                                  }))
                               .blocks;
    // G_first takes 2 + 2 x 6 = 14 bytes from 0x6CB1, so T_1 starts at 0x6CBF and its 4 bytes put
    // L_A at 0x6CC3. After L_A's end marker at 0x6CD7, the 3 raw bytes put G_second at 0x6CDA, and
    // its 2 + 2 = 4 bytes put L_B at 0x6CDE.
    ASSERT_EQ(b.graphicListAddresses, (std::vector<std::uint16_t>{0x6CB1, 0x6CDA}));
    // wait: 2 bytes; say of 15 characters: 1 + 1 + 16 = 18 bytes; the end marker takes none.
    ASSERT_EQ(b.instructionAddresses,
              (std::vector<std::uint16_t>{0x6CC3, 0x6CC5, 0x6CD7, 0x6CDE, 0x6CDF}));
    // The five instructions are L_A's wait and say, the end marker before the raw block, L_B's
    // end, and the closing marker. The end op takes one byte, so that last marker sits at 0x6CDF.
    ASSERT_EQ(b.instructions.size(), 5u);
    EXPECT_EQ(b.instructions[2].op, sim::kEndMarker);
    EXPECT_EQ(b.instructions[4].op, sim::kEndMarker);

    EXPECT_EQ(sim::instructionAddress(b, 1), 0x6CC5);
    // Indices out of range give address 0. Addresses that start no instruction or no list give
    // nullopt, and this includes the touch box's address 0x6CBF.
    EXPECT_EQ(sim::instructionAddress(b, -1), 0);
    EXPECT_EQ(sim::graphicListAddress(b, 1), 0x6CDA);
    EXPECT_EQ(sim::graphicListAddress(b, -1), 0);
    EXPECT_EQ(sim::instructionAt(b, 0x6CC5), 1);
    EXPECT_EQ(sim::instructionAt(b, 0x6CC4), std::nullopt);
    EXPECT_EQ(sim::graphicListAt(b, 0x6CB1), 0);
    EXPECT_EQ(sim::graphicListAt(b, 0x6CBF), std::nullopt);

    EXPECT_EQ(b.graphicLists[0].cols, 3);
    EXPECT_EQ(b.graphicLists[0].rows, 2);
    EXPECT_EQ(b.graphicLists[0].tiles.size(), 6u);
    ASSERT_EQ(b.touchBoxes.size(), 1u);
    const sim::TouchBox& box = b.touchBoxes[0];
    // The box's code is instruction 0, the first op of L_A, which follows it directly.
    EXPECT_EQ((std::array{box.dx, box.dy, box.w, box.h, box.code}), (std::array{-8, 16, 4, 3, 0}));
}

TEST(ScriptBlocks, InstructionSizes) {
    struct Case {
        ScriptOp op;
        int bytes;
    };
    const Case cases[] = {
        {op("say", {1, k15}), 18},
        {op("say", {1, "AB\\x41C"}), 7},  // one escape is one byte
        {op("say", {1, "\\x4"}), 6},      // not an escape: every character counts
        {op("say", {1, "\\xZZ"}), 7},
        {op("say_at", {1, 2, 3, ""}), 5},
        {op("setw", {"G"}), 3},
        {op("jge", {1, "L"}), 3},
        {op("teleport", {1, 2, 3, 4}), 7},
        {op("template", {1, 2, 99}), 4},
        {op("native", {"redraw"}), 3},
        {op("stop"), 1},
    };
    // Each world holds the op, an end and the closing marker, so the first address gap is the op's
    // size. A say costs two bytes plus its text bytes plus one, so "AB\x41C", with one escaped
    // byte, counts 4 text bytes and 7 in all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op.name);
        const ScriptBlocks b =
            linkOk(worldOf({gfx("G", 1, 1), code("L", {c.op, op("end")})})).blocks;
        ASSERT_EQ(b.instructionAddresses.size(), 3u);
        EXPECT_EQ(b.instructionAddresses[1] - b.instructionAddresses[0], c.bytes);
    }
}

TEST(ScriptBlocks, OperandsFillTheInstruction) {
    const ScriptBlocks b =
        linkOk(
            worldOf({
                gfx("G_0", 1, 1),
                gfx("G_1", 1, 1),
                code("L_A",
                     {op("setw", {"G_1"}), op("jge", {7, "L_B"}), op("say_at", {1, 2, 3, "HI", 9}),
                      op("teleport", {4, 300, 400, 5}), op("template", {0x1234, 6}),
                      op("native", {"no_energy"}), op("native_end", {"redraw"})}),
                code("L_B", {op("goto", {"L_A"}), op("setscript", {"L_B"}), op("rnd", {1, 2, 3})}),
            }))
            .blocks;
    ASSERT_EQ(b.instructions.size(), 11u);  // one end marker after the run of two code blocks
    const auto& ins = b.instructions;
    EXPECT_EQ(ins[0].op, sim::kSetw);
    // A setw target is the graphic list's index; G_1 is 1.
    EXPECT_EQ(ins[0].target, 1);
    EXPECT_EQ(ins[1].args, (std::array<std::int32_t, 4>{7, 0, 0, 0}));
    EXPECT_EQ(ins[1].target, 7);                                        // L_B
    EXPECT_EQ(ins[2].args, (std::array<std::int32_t, 4>{1, 2, 3, 0}));  // the 9 is ignored
    EXPECT_EQ(ins[2].text, "HI");
    EXPECT_EQ(ins[2].target, -1);
    EXPECT_EQ(ins[3].args, (std::array<std::int32_t, 4>{4, 300, 400, 5}));
    EXPECT_EQ(ins[4].args, (std::array<std::int32_t, 4>{0x1234, 6, 0, 0}));
    EXPECT_EQ(ins[5].native, 22);
    EXPECT_EQ(ins[6].op, sim::kNativeEnd);
    EXPECT_EQ(ins[6].native, 0);
    // goto L_A resolves to L_A's first instruction, index 0.
    EXPECT_EQ(ins[7].target, 0);
    EXPECT_EQ(ins[8].op, sim::kSetscript);
    EXPECT_EQ(ins[8].target, 7);
    // rnd keeps only two operands; the 3 is dropped, like say_at's 9.
    EXPECT_EQ(ins[9].args, (std::array<std::int32_t, 4>{1, 2, 0, 0}));
    EXPECT_EQ(ins[10].op, sim::kEndMarker);
    // codePosition gives -1 for a label that no block defines.
    EXPECT_EQ(sim::codePosition(b, "L_B"), 7);
    EXPECT_EQ(sim::codePosition(b, "L_C"), -1);
}

TEST(ScriptBlocks, LabelsNameTheNextInstruction) {
    // At the end of a block followed by code: the next block's first instruction.
    ScriptBlocks b = linkOk(worldOf({code("L_A", {op("jmp", {"L_end"}), op("label", {"L_end"})}),
                                     code("L_B", {op("yield")})}))
                         .blocks;
    // A label op makes no instruction of its own. It names the index the next instruction gets,
    // here 1, L_B's yield, because no end marker separates the two code blocks.
    EXPECT_EQ(sim::codePosition(b, "L_end"), 1);
    EXPECT_EQ(b.instructions[0].target, 1);
    EXPECT_EQ(b.instructions[1].op, sim::kYield);
    // At the end of a block followed by something else: the end marker.
    b = linkOk(worldOf({code("L_A", {op("wait", {1}), op("label", {"L_end"})}), raw(2)})).blocks;
    EXPECT_EQ(sim::codePosition(b, "L_end"), 1);
    EXPECT_EQ(b.instructions[1].op, sim::kEndMarker);
    // In the middle, and jumped to from an earlier block.
    b = linkOk(worldOf({code("L_A", {op("jflag", {3, "L_mid"})}), raw(0),
                        code("L_B", {op("wait", {1}), op("label", {"L_mid"}), op("end")})}))
            .blocks;
    // The indices are jflag 0, L_A's end marker 1, wait 2 and end 3. raw(0) takes no bytes, so
    // L_B's wait has the same address as the marker.
    EXPECT_EQ(b.instructions[0].target, 3);
    EXPECT_EQ(b.instructions[3].op, sim::kEnd);
    // The end marker of L_A and the first op of L_B share an address; the code wins.
    EXPECT_EQ(b.instructionAddresses[1], b.instructionAddresses[2]);
    EXPECT_EQ(sim::instructionAt(b, b.instructionAddresses[1]), 2);
}

TEST(ScriptBlocks, TouchBlocksNeedTheirCode) {
    const ScriptBlocks b =
        linkOk(worldOf({code("L_A", {op("end")}), touch("T_1"), code("L_B", {op("end")})})).blocks;
    ASSERT_EQ(b.touchBoxes.size(), 1u);
    EXPECT_EQ(b.touchBoxes[0].code, 2);  // after L_A and its end marker
    // In each world T_1 has no code block directly after it: it comes last, before a graphic list,
    // or before another touch box. Every one reports T_1 alone.
    for (const auto& blocks : {std::vector{code("L_A", {op("end")}), touch("T_1")},
                               std::vector{touch("T_1"), gfx("G", 1, 1), code("L_A", {op("end")})},
                               std::vector{touch("T_1"), touch("T_2"), code("L_A", {op("end")})}}) {
        const Linked linked = link(worldOf(blocks));
        EXPECT_FALSE(linked.blocks.ok);
        EXPECT_EQ(linked.log, "[error] touch box T_1 is not followed by its code\n");
    }
}

world::Entity entity(std::string step, std::string touchLabel, std::string gfxLabel) {
    world::Entity e;
    // Room 300 links to room 44, which is 300 mod 256. Pixels (136, 95) link to cells 17 and 11,
    // the pixels divided by 8 with the remainder dropped.
    e.room = 300;
    e.x = 136;
    e.y = 95;
    e.step = std::move(step);
    e.touch = std::move(touchLabel);
    e.gfx = std::move(gfxLabel);
    e.state = {1, 2, 3, 4, 5, 6};
    return e;
}

// The instructions are L_A's wait 0 and end 1, its end marker 2 before T_1, L_B's end 3 and a
// final marker 4. Lists and boxes are numbered from 0 in their own kind.
const std::vector<ScriptBlock> kEntityBlocks = {
    gfx("G_0", 1, 1), gfx("G_1", 1, 1),
    touch("T_0"),     code("L_A", {op("wait", {1}), op("end")}),
    touch("T_1"),     code("L_B", {op("end")})};

TEST(ScriptBlocks, EntitiesAddressTheirBlocks) {
    const ScriptBlocks b =
        linkOk(worldOf(kEntityBlocks, {entity("L_B", "T_1", "G_1"), entity("", "", "")})).blocks;
    ASSERT_EQ(b.entities.size(), 2u);
    const sim::ScriptEntity& e = b.entities[0];
    EXPECT_EQ((std::array{int{e.room}, int{e.x8}, int{e.y8}}), (std::array{44, 17, 11}));
    EXPECT_EQ((std::array{e.step, e.touch, e.gfx}), (std::array{3, 1, 1}));
    EXPECT_EQ(e.state, (std::array<std::uint8_t, 6>{1, 2, 3, 4, 5, 6}));
    const sim::ScriptEntity& none = b.entities[1];
    // Empty labels resolve to -1 rather than failing.
    EXPECT_EQ((std::array{none.step, none.touch, none.gfx}), (std::array{-1, -1, -1}));

    const struct {
        world::Entity entity;
        const char* message;
    } bad[] = {
        {entity("L_X", "", ""), "entity: unknown step label L_X"},
        {entity("", "T_X", ""), "entity: unknown touch label T_X"},
        {entity("", "", "G_X"), "entity: unknown graphic label G_X"},
        {entity("G_0", "", ""), "entity: unknown step label G_0"},  // labels of another kind
        {entity("", "L_A", ""), "entity: unknown touch label L_A"},
        {entity("", "", "T_0"), "entity: unknown graphic label T_0"},
    };
    for (const auto& c : bad) {
        // A valid entity comes first, so the error comes from the second one. A label must name a
        // block of its own kind, so L_A given as a touch label fails.
        const Linked linked = link(worldOf(kEntityBlocks, {entity("", "", ""), c.entity}));
        EXPECT_FALSE(linked.blocks.ok);
        EXPECT_EQ(linked.log, std::string("[error] ") + c.message + "\n");
    }
}

TEST(ScriptBlocks, TemplatePositions) {
    const ScriptOp sayAt = op("say_at", {1, 2, 3, "A"});
    ScriptBlocks b =
        linkOk(worldOf({code("L_7000", {sayAt}), code("L_756D", {op("wait", {1}), sayAt}),
                        code("L_7600", {sayAt, sayAt, sayAt, sayAt})}))
            .blocks;
    // The say_at instructions from block L_756D onward fill the four slots in order: index 2, then
    // 3 to 5. The say_at of L_7000 before it is not taken, and slots left over stay -1.
    EXPECT_EQ(b.templatePositions, (std::array<std::int32_t, 4>{2, 3, 4, 5}));
    b = linkOk(worldOf({code("L_756D", {op("wait", {1}), sayAt})})).blocks;
    EXPECT_EQ(b.templatePositions, (std::array<std::int32_t, 4>{1, -1, -1, -1}));
    b = linkOk(worldOf({code("L_7000", {sayAt})})).blocks;
    EXPECT_EQ(b.templatePositions, (std::array<std::int32_t, 4>{-1, -1, -1, -1}));
}

TEST(ScriptBlocks, LinkErrorsGiveOneMessageAndNothingElse) {
    // Every operand type error gives this one message, without the script's name.
    const std::string wrongType = "scripts: an operand has the wrong type (number, label or text)";
    // A number where a jump target belongs is reported as an unknown code label, not as a wrong
    // type.
    const struct {
        ScriptOp op;
        std::string message;
    } cases[] = {
        {op("dance"), "script L_A: unknown opcode 'dance'"},
        {op("wait"), "script L_A: wait lacks operands"},
        {op("say", {1}), "script L_A: say lacks operands"},
        {op("teleport", {1, 2, 3}), "script L_A: teleport lacks operands"},
        {op("label"), "script L_A: label lacks operands"},
        {op("setw", {"G_X"}), "script L_A: unknown graphic list"},
        {op("setw", {"L_A"}), "script L_A: unknown graphic list"},
        {op("jmp", {"L_X"}), "script L_A: jump to an unknown code label"},
        {op("jmp", {0}), "script L_A: jump to an unknown code label"},
        {op("goto", {"G_0"}), "script L_A: jump to an unknown code label"},
        {op("setscript", {5}), "script L_A: jump to an unknown code label"},
        {op("jeqvar", {1, "L_X"}), "script L_A: jump to an unknown code label"},
        {op("native", {"fly"}), "script L_A: unknown native 'fly'"},
        {op("native_end", {"L_A"}), "script L_A: unknown native 'L_A'"},
        {op("wait", {"5"}), wrongType},
        {op("say", {1, 2}), wrongType},
        {op("setw", {0}), wrongType},
        {op("native", {0}), wrongType},
        {op("template", {"L_A", 1}), wrongType},
        {op("label", {5}), wrongType},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op.name);
        // The wait comes first, so the faulty op is never the block's first instruction. The
        // entity naming L_A lets the check cover the entity table as well.
        const Linked linked = link(worldOf({gfx("G_0", 1, 1), code("L_A", {op("wait", {1}), c.op})},
                                           {entity("L_A", "", "")}));
        EXPECT_FALSE(linked.blocks.ok);
        EXPECT_EQ(linked.log, "[error] " + c.message + "\n");
        // On failure every table is empty, never partly filled.
        EXPECT_TRUE(linked.blocks.instructions.empty() && linked.blocks.entities.empty() &&
                    linked.blocks.codeLabels.empty() && linked.blocks.graphicLists.empty() &&
                    linked.blocks.instructionAtAddress.empty());
    }
}

TEST(ScriptBlocks, TheFirstPassFailsBeforeTheSecond) {
    // The missing operand comes first in the document, but opcodes are checked in the first pass.
    const Linked linked = link(worldOf({code("L_A", {op("wait")}), code("L_B", {op("dance")})}));
    // Only the first failure is logged, so L_A's missing operand never shows.
    EXPECT_EQ(linked.log, "[error] script L_B: unknown opcode 'dance'\n");
}

TEST(ScriptBlocks, AnEmptyWorldLinks) {
    // A world without blocks still links, with -1 in every template slot.
    const ScriptBlocks b = linkOk(world::World{}).blocks;
    EXPECT_TRUE(b.instructions.empty());
    EXPECT_EQ(b.templatePositions, (std::array<std::int32_t, 4>{-1, -1, -1, -1}));
}

}  // namespace

namespace {

TEST(ScriptBlocks, LinksALoadedDocument) {
    const std::optional<world::World> w =
        world::loadWorld(testing_support::fixturesDir() / "world" / "complete.json");
    ASSERT_TRUE(w.has_value());
    const ScriptBlocks b = linkOk(*w).blocks;
    // A 3 x 2 graphic list at 0x6CB1, its touch box at 0x6CBF, then the code.
    EXPECT_EQ(b.graphicListAddresses, (std::vector<std::uint16_t>{0x6CB1}));
    EXPECT_EQ(b.instructionAddresses, (std::vector<std::uint16_t>{0x6CC3, 0x6CC5, 0x6CCD, 0x6CCF}));
    // Instruction 2 jumps back to 1, the say of HELLO, which takes 1 + 1 + 5 + 1 = 8 bytes, from
    // 0x6CC5 to 0x6CCD.
    EXPECT_EQ(b.instructions[2].op, sim::kJmp);
    EXPECT_EQ(b.instructions[2].target, 1);
    EXPECT_EQ(b.instructions[1].text, "HELLO");
    ASSERT_EQ(b.entities.size(), 2u);
    EXPECT_EQ((std::array{b.entities[0].step, b.entities[0].touch, b.entities[0].gfx}),
              (std::array{0, 0, 0}));
    // The second entity's step resolves to -1, as an entity without a step label does.
    EXPECT_EQ(b.entities[1].step, -1);
}

}  // namespace
