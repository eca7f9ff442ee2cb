#include "sim/interpreter.h"

#include <string>
#include <utility>

#include "sim/objects.h"
#include "sim/say.h"
#include "sim/script_opcodes.h"
#include "sim/simulation.h"

namespace sim {

namespace {

// The low 8 bits of an operand; the DOS bytecode held most operands in bytes.
std::uint8_t low8(std::int64_t v) {
    return static_cast<std::uint8_t>(v & 0xFF);
}

// Counts the nesting of thread runs and the work of the current pass; a script that exceeds
// either would have hung the DOS game, so the simulation stops instead.
class RunGuard {
  public:
    explicit RunGuard(Simulation& sim) : run_(sim.scriptRun()) {
        if (run_.depth >= kMaxScriptNesting) {
            throw NotModelled("scripts nested too deeply through redraws");
        }
        ++run_.depth;
    }
    ~RunGuard() { --run_.depth; }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

    void count(std::uint32_t work) {
        run_.work += work;
        if (run_.work > kMaxScriptWork) {
            throw NotModelled("a script ran too long without returning");
        }
    }

  private:
    Simulation::ScriptRun& run_;
};

bool drawsBothPages(const Instruction& in) {
    switch (in.op) {
        case kSay:
        case kSayAt:
            return true;
        case kPlace:
            return in.args[1] != kHeld;
        case kNative:
        case kNativeEnd:
            return in.native == 0;  // "redraw"
        default:
            return false;
    }
}

const Instruction& instructionAt(const Simulation& sim, std::int32_t ip) {
    const auto& code = sim.blocks().instructions;
    // Reached only through a loop end without its loop (its start is -1 after a new game).
    if (ip < 0 || static_cast<std::size_t>(ip) >= code.size()) {
        throw NotModelled("a script jumped outside its code");
    }
    return code[static_cast<std::size_t>(ip)];
}

// A bubble at an explicit place; inside a conversation the template moves it: the first of the
// four template bubbles takes the template's place, the other three sit two cells up and left
// with a tail two columns further right.
void sayAt(Simulation& sim, const Instruction& in, std::int32_t position) {
    const GameState& s = sim.state();
    std::uint32_t x = static_cast<std::uint32_t>(in.args[0]);
    std::uint32_t y = static_cast<std::uint32_t>(in.args[1]);
    std::uint32_t tail = static_cast<std::uint32_t>(in.args[2]);
    const auto& positions = sim.blocks().templatePositions;
    if (s.template_.active) {
        if (position == positions[0]) {
            x = s.template_.x;
            y = s.template_.y;
            tail = s.template_.tail;
        } else if (position == positions[1] || position == positions[2] ||
                   position == positions[3]) {
            x = low8(s.template_.x - 2);
            y = low8(s.template_.y - 2);
            tail = low8(s.template_.tail + 2);
        }
    }
    sayBox(sim, static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + tail), in.text);
}

// Moves the player to another room. Without bit 7 of the room byte (and with fading on) the
// palette is faded out at once, and the renderer gets the state from before the move to show
// while it fades. The new room is entered by the next room entry.
void teleport(Simulation& sim, const Instruction& in) {
    GameState& s = sim.state();
    const bool fade = !(in.args[0] & 0x80) && s.fade_enabled;
    StateSnapshot before;
    if (fade) before = sim.snapshot();
    s.room = static_cast<std::uint8_t>(in.args[0] & 0x7F);
    if (in.args[1] >= 0) s.x = static_cast<std::int16_t>(in.args[1]);
    if (in.args[2] >= 0) s.y = static_cast<std::int16_t>(in.args[2]);
    if (fade) {
        s.palette_target.fill(0);
        while (fadePass(s)) {
        }
        DrawCommand c;
        c.kind = kDrawSnapshot;
        c.snapshot = std::move(before);
        sim.append(std::move(c));
    }
    if (!(in.args[3] & 0x80)) s.tune = low8(in.args[3]);
}

}  // namespace

void beginScriptPass(Simulation& sim) {
    Simulation::ScriptRun& run = sim.scriptRun();
    if (run.depth == 0) run.work = 0;
}

std::int32_t runThread(Simulation& sim, EntityState& e, std::int32_t p) {
    RunGuard guard(sim);
    GameState& s = sim.state();
    for (;;) {
        const std::int32_t here = p;
        const Instruction& in = instructionAt(sim, p);
        guard.count(drawsBothPages(in) ? 1 + kDrawingWork : 1);
        ++p;
        const auto& a = in.args;
        switch (in.op) {
            case kSetw:
                e.gfx = in.target;
                break;
            case kWait:
                e.wait = a[0] == 255 ? s.script_acc : low8(a[0]);
                return p;
            case kRnd:
                s.script_acc = low8(std::int64_t{nextRandom(s) & a[0]} + a[1]);
                break;
            case kJge:
                if (!(a[0] < s.script_acc)) p = in.target;
                break;
            case kLoop:
                e.loop_count = a[0] == 255 ? s.script_acc : low8(a[0]);
                e.loop_start = p;
                break;
            case kEndloop:
                --e.loop_count;
                if (e.loop_count != 0) p = e.loop_start;
                break;
            case kJmp:
            case kGoto:
                p = in.target;
                break;
            case kScore:
                s.score = low8(s.score + 2);
                s.redraw_score = 2;
                break;
            case kSetvar:
                e.var = low8(a[0]);
                break;
            case kIncvar:
                ++e.var;
                break;
            case kJeqvar:
                if (a[0] == e.var) p = in.target;
                break;
            case kSetflag:
                s.flags[low8(a[0])] = 1;
                break;
            case kClrflag:
                s.flags[low8(a[0])] = 0;
                break;
            case kJflag:
                if (s.flags[low8(a[0])] != 0) p = in.target;
                break;
            case kJcarried:
                if (objectAt(s, a[0]).room == kHeld) p = in.target;
                break;
            case kDestroy: {
                ObjectRecord& object = objectAt(s, a[0]);
                for (std::int32_t& slot : s.inventory) {
                    if (slot >= 0 && objectAt(s, slot).id == a[0]) {
                        slot = -1;
                        break;
                    }
                }
                object.room = kNowhere;  // the DOS game redrew nothing here
                break;
            }
            case kPlace: {
                ObjectRecord& object = objectAt(s, a[0]);
                // Handing an object to the player (254, although bit 7 is set) leaves the screen
                // and the inventory as they are; other numbers with bit 7 mean the current room.
                if (a[1] == kHeld) {
                    object.room = kHeld;
                    break;
                }
                object.room = (a[1] & 0x80) ? s.room : low8(a[1]);
                sim.fullRedraw();
                break;
            }
            case kSetscript:
                e.ip = in.target;
                e.wait = 0;
                break;
            case kSayAt:
                sayAt(sim, in, here);
                break;
            case kSay:
                say(sim, a[0], in.text);
                break;
            case kTemplate: {
                const std::int32_t sequence = codePosition(sim.blocks(), kConversationLabel);
                if (sequence < 0) {
                    throw NotModelled(std::string("template: no conversation sequence ") +
                                      kConversationLabel);
                }
                s.template_ = {1, low8(a[0]), low8(a[0] >> 8), low8(a[1])};
                p = sequence;
                break;
            }
            case kTeleport:
                teleport(sim, in);
                return p;
            case kNative:
                s.script_acc = runNative(sim, in.native);
                break;
            case kNativeEnd:
                runNative(sim, in.native);
                return p;
            case kYield:
                return p - 1;  // parked on this instruction for good
            case kEnd:
                return p;
            case kAskFire:
                // With an object in reach, fire belongs to the pick-up.
                if (findReachable(sim) >= 0) return p;
                if (!(s.input[0] & kInputFire)) return p;
                s.input[0] &= static_cast<std::uint8_t>(~kInputFire);
                s.input[1] &= static_cast<std::uint8_t>(~kInputFire);
                break;
            case kStop:
                return -1;
            default:
                throw NotModelled("a script ran past the end of its code block");
        }
    }
}

}  // namespace sim
