/*
 * Runs the DOS game's logic over one GameState. The constructor flattens the world into lookup
 * tables once (room tiles, cell pages, cell attributes, actor types, lift stops) and checks that
 * the world fits the state's fixed capacities. A tick applies the assistance bits, runs step (room
 * entry, then the player update), runs postStep (death, touch boxes, fire, checkpoint, win), and
 * applies the assistance bits again. postStep only marks a room entry as pending, and the next
 * step carries it out. A NotModelled raised in either half becomes stopReason_, and every later
 * call returns false until newGame or restore.
 */
#include "sim/simulation.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/log.h"
#include "sim/actors.h"
#include "sim/collision.h"
#include "sim/interpreter.h"
#include "sim/lifts.h"
#include "sim/objects.h"
#include "sim/player.h"
#include "world/world.h"

namespace sim {

namespace {

// Keeps the low byte: 300 becomes 44, and -1 becomes 255.
std::uint8_t low8(int v) {
    return static_cast<std::uint8_t>(v & 0xFF);
}

// The actor-type table: each type at its own offset (the table cut or padded with zeros to it),
// then the tail bytes.
std::vector<std::uint8_t> buildActorTypes(const world::World& world) {
    std::vector<std::uint8_t> table;
    for (const auto& type : world.actorTypes) {
        // Pads with zeros or cuts the table to the type's offset, with a negative offset taken as
        // 0. For example, offset 10 on a 6-byte table adds 4 zeros, while an offset below the
        // current size overwrites the end of the previous type.
        table.resize(static_cast<std::size_t>(std::max(type.offset, 0)), 0);
        for (int v : type.box) table.push_back(low8(v));
        table.push_back(low8(type.animDivisor));
        table.push_back(low8(type.framesPerDir));
        for (int v : type.framesLeft) table.push_back(low8(v));
        for (int v : type.framesRight) table.push_back(low8(v));
    }
    table.insert(table.end(), world.actorTypesTail.begin(), world.actorTypesTail.end());
    return table;
}

// Two bytes per stop entry: y and room, 255 and 255 for a separator.
std::vector<std::uint8_t> buildLiftStops(const world::World& world) {
    std::vector<std::uint8_t> table;
    for (const auto& stop : world.liftStops) {
        // An empty stop is written as the separator pair 255, 255.
        table.push_back(stop ? low8(stop->y) : 0xFF);
        table.push_back(stop ? low8(stop->room) : 0xFF);
    }
    return table;
}

// Why the world's tables do not fit the fixed tables of a game state; empty when they do.
std::string sizeProblem(const world::World& world, std::size_t entities) {
    // Checked in this order, and only the first table over capacity is reported.
    const struct {
        const char* what;
        std::size_t count;
        std::size_t capacity;
    } tables[] = {{"objects", world.objects.size(), kMaxObjects},
                  {"script entities", entities, kMaxEntities},
                  {"actors", world.actors.size(), kMaxActors},
                  {"lifts", world.lifts.size(), kMaxLifts}};
    for (const auto& t : tables) {
        if (t.count > t.capacity) {
            return "the world has " + std::to_string(t.count) + " " + t.what +
                   ", a game state holds " + std::to_string(t.capacity);
        }
    }
    return {};
}

}  // namespace

Simulation::Simulation(const world::World& world, TileAttributes attributes,
                       const PaletteBytes& palette, ScriptBlocks blocks)
    : world_(&world),
      blocks_(std::move(blocks)),
      roomEntities_(blocks_.entities, false),
      roomTouchEntities_(blocks_.entities, true),
      palette_(palette) {
    roomCount_ = static_cast<int>(world.rooms.size());
    // Indexing below assumes every room contributes exactly 200 tiles, which is 10 rows of 20.
    roomTiles_.reserve(world.rooms.size() * 200);
    for (const auto& room : world.rooms) {
        for (const auto& row : room.tiles)
            roomTiles_.insert(roomTiles_.end(), row.begin(), row.end());
    }
    // Every room tile covers two by two cells: each row of tiles fills two rows of cells.
    roomPages_.resize(world.rooms.size());
    for (std::size_t room = 0; room < roomPages_.size(); ++room) {
        const std::uint16_t* tiles = &roomTiles_[room * 200];
        TileCachePage& page = roomPages_[room];
        for (std::size_t row = 0; row < kCacheRows; ++row) {
            for (std::size_t column = 0; column < kCacheColumns; ++column) {
                // Cell (row 5, column 7) takes tile row 2, column 3, which is tile index 43 of the
                // room.
                page[row][column] = tiles[row / 2 * 20 + column / 2];
            }
        }
    }
    // Clamped so that the count fits the 32-bit tile numbers used by tileAttribute.
    attributeTiles_ = static_cast<std::uint32_t>(
        std::min<std::size_t>(attributes.size(), static_cast<std::size_t>(INT32_MAX)));
    attributes_.reserve(attributeTiles_ * 4);
    for (std::uint32_t t = 0; t < attributeTiles_; ++t) {
        attributes_.insert(attributes_.end(), attributes[t].begin(), attributes[t].end());
    }
    cellAttributes_.reserve(roomTiles_.size() * 4);
    for (std::size_t room = 0; room < world.rooms.size(); ++room) {
        for (int row = 0; row < kCacheRows; ++row) {
            for (int column = 0; column < kCacheColumns; ++column) {
                const std::uint16_t tile = roomTile(static_cast<int>(room), row / 2, column / 2);
                // The quadrant comes from the cell's parity. Cell (row 3, column 4) is in an odd
                // row and an even column, giving 0 + 2 = 2, the bottom-left quadrant. This needs
                // roomTiles_ and attributes_ to be filled first.
                cellAttributes_.push_back(tileAttribute(tile, column % 2 + 2 * (row % 2)));
            }
        }
    }
    actorTypes_ = buildActorTypes(world);
    liftStops_ = buildLiftStops(world);
    // Computed once. newGame and restore copy it into stopReason_, so a world that does not fit
    // never runs.
    tooLarge_ = sizeProblem(world, blocks_.entities.size());
    if (!tooLarge_.empty()) base::logMessage(base::kError, "%s", tooLarge_.c_str());
}

void Simulation::newGame() {
    state_ = GameState{};
    GameState& s = state_;
    const world::World& w = *world_;
    const auto& ng = w.rules.newGame;
    s.room = low8(ng.room);
    s.x = static_cast<std::int16_t>(ng.x);
    s.y = static_cast<std::int16_t>(ng.y);
    s.lives = low8(ng.lives);
    s.checkpoint = {s.x, s.y, s.room, 0};
    // Fixed seed bytes, so every new game begins with the same generator state.
    s.rng = {0x44, 0x61, 0x53};
    s.carried.frame = 255;
    s.tune = 7;
    stopReason_ = tooLarge_;
    // For an oversized world, stops before the object, entity, actor and lift lists are filled.
    if (!tooLarge_.empty()) return;

    for (const auto& o : w.objects) {
        // A negative room becomes 255, and x is stored divided by 8.
        s.objects.push_back({o.room < 0 ? std::uint8_t{255} : low8(o.room), low8(o.x / 8),
                             low8(o.y), low8(o.graphic), 0, low8(o.id)});
    }
    for (const auto& e : blocks_.entities) {
        s.entities.push_back({e.step, e.gfx, e.state[0], e.state[2], -1, e.state[5]});
    }
    for (const auto& a : w.actors) {
        s.actors.push_back({static_cast<std::int16_t>(a.x), static_cast<std::int16_t>(a.y),
                            low8(a.frame), low8(a.state), low8(a.anim), low8(a.room),
                            static_cast<std::int16_t>(a.rangeA),
                            static_cast<std::int16_t>(a.rangeB), low8(a.graphic), low8(a.dir)});
    }
    for (const auto& l : w.lifts) {
        s.lifts.push_back({static_cast<std::int16_t>(l.x), static_cast<std::int16_t>(l.y),
                           low8(l.type), low8(l.startStop), low8(l.dir), low8(l.room),
                           low8(l.wWords), low8(l.h), l.width, l.top});
    }
    // The shared thread starts at its label's position in the code.
    s.shared_ip = codePosition(blocks_, kSharedThreadLabel);
    respawnReset();
    // Makes the first step run roomEntry before the first player update.
    s.room_entry_pending = 1;
}

void Simulation::startPlay() {
    newGame();
    // Clears fire's latch bit. Fire held from the start then never reaches input[0] until it is
    // released, because releasing it sets the bit again.
    state_.input[1] = static_cast<std::uint8_t>(0xFF & ~kInputFire);
}

void Simulation::respawnReset() {
    state_.pframe = 26;
    state_.pstate = kSettle;
    state_.energy = low8(world_->rules.energyFull);
    state_.dying[0] = 0;
    state_.respawn_pending = 0;
}

bool Simulation::tick(InputStep input) {
    // A stopped simulation ignores even the assistance bits.
    if (!stopReason_.empty()) return false;
    applyAssistance(input);
    // The logic sees only the masked input, and postStep runs only if step did not stop.
    const bool running = step(static_cast<InputStep>(input & kInputLogicMask)) && postStep();
    // Applied again so that the state left after the tick also shows the assistance.
    applyAssistance(input);
    return running;
}

void Simulation::applyAssistance(InputStep input) {
    const world::Rules& rules = world_->rules;
    // Lives are raised only when below the new-game count, never lowered.
    if ((input & kInputInfiniteLives) != 0 && state_.lives < rules.newGame.lives) {
        state_.lives = low8(rules.newGame.lives);
    }
    if ((input & kInputInfiniteEnergy) != 0) state_.energy = low8(rules.energyFull);
}

void Simulation::restore(const GameState& state) {
    // Clears the interpreter bookkeeping so that nothing from before the restore bounds the
    // restored scripts.
    copyState(state, state_);
    stopReason_ = tooLarge_;
    scriptRun_ = {};
}

bool TickHalves::first(Simulation& simulation, InputStep input) {
    // Unlike tick, this passes the input unmasked and applies no assistance.
    return simulation.step(input);
}

bool TickHalves::second(Simulation& simulation) {
    return simulation.postStep();
}

bool Simulation::step(InputStep input) {
    if (!stopReason_.empty()) return false;
    GameState& s = state_;
    try {
        if (s.room_entry_pending) {
            if (s.respawn_pending) respawnReset();
            roomEntry();
            s.room_entry_pending = 0;
        }
        playerUpdate(input);
        // When the update moved the player into another room, that room is entered and updated
        // again within the same step.
        if (s.room != s.step_room) {
            roomEntry();
            playerUpdate(input);
        }
    } catch (const NotModelled& stop) {
        // From here on, step, postStep and tick return false.
        stopReason_ = stop.what();
        return false;
    }
    return true;
}

void Simulation::playerUpdate(InputStep input) {
    GameState& s = state_;
    // The energy is drawn on every player update.
    appendCommand(kDrawEnergy).p3 = s.energy;
    if (s.redraw_score > 0) {
        --s.redraw_score;
        appendCommand(kDrawScore).p4 = s.score;
    }
    // Without energy the DOS game did not read the keyboard: the latch keeps its bits.
    inputRead_ = s.energy != 0;
    if (s.energy != 0) {
        // input[0] keeps only the held keys whose latch bit is set. Every key not held this tick
        // sets its latch bit, and nothing here clears one.
        s.input[0] = s.input[1] & input;
        s.input[1] = s.input[1] | static_cast<std::uint8_t>(~input);
    }
    // Later compared with room to tell whether this update changed rooms.
    s.step_room = s.room;
    ++s.frame_counter;
    updateRoom29Lift(*this);
    s.on_ground = 0;
    updateChandelier(*this);
    runPlayerStates(*this);
    // With no energy, any non-empty cell under a foot probe 24 pixels down starts dying, with
    // pcount restarted at 0.
    if (s.energy == 0 && s.pstate != kDying) {
        // Landing without energy kills.
        for (int dx : kFeetOffsets) {
            if (collisionAt(*this, dx, 24).attribute != kAttributeEmpty) {
                s.pstate = kDying;
                s.pcount = 0;
                break;
            }
        }
    }
    updateRoomActors(*this);
    // After a room change, entities, lift redraw and page flip are skipped; step enters the new
    // room and updates again.
    if (s.room == s.step_room) {
        runEntities(*this);
        liftRedraw();
        pageFlip();
    }
}

bool Simulation::postStep() {
    if (!stopReason_.empty()) return false;
    GameState& s = state_;
    try {
        // The room before the post-step, used to detect changes made by the death, the touch boxes
        // or fire.
        const std::uint8_t r = s.room;
        // A death that ended the post-step skips the touch boxes and fire.
        if (!fadeAndDeath()) {
            runTouchBoxes(*this);
            fireHandling(*this);
        }
        // Once the game has ended, neither the checkpoint nor a room entry is touched.
        if (s.end_state != 0) return true;
        if (s.room == r && s.respawn_pending == 0) {
            checkpointUpdate();
            if (winReached(*this)) s.end_state = 2;
        }
        // The entry itself is deferred to the next step.
        if (s.end_state == 0 && (s.room != r || s.respawn_pending != 0)) s.room_entry_pending = 1;
    } catch (const NotModelled& stop) {
        stopReason_ = stop.what();
        return false;
    }
    return true;
}

std::vector<DrawCommand> Simulation::takeDrawCommands() {
    std::vector<DrawCommand> taken;
    // Swapping with a fresh vector leaves commands_ empty.
    taken.swap(commands_);
    return taken;
}

void Simulation::takeDrawCommands(std::vector<DrawCommand>& into) {
    into.clear();
    // commands_ takes over the capacity of the caller's old list.
    into.swap(commands_);
}

}  // namespace sim
