#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "sim/draw_command.h"
#include "sim/game_state.h"
#include "sim/room_entities.h"
#include "sim/script_blocks.h"
#include "sim/tile_attributes.h"

namespace world {
struct World;
}

namespace sim {

// One byte of held inputs for one tick: 1 up (jump), 2 down, 4 left, 8 right, 16 fire; 32 and 64
// are the assistance bits (infinite lives, infinite energy) that the game applies around the
// tick; 128 is examined by nothing.
using InputStep = std::uint8_t;

inline constexpr InputStep kInputUp = 0x01;
inline constexpr InputStep kInputDown = 0x02;
inline constexpr InputStep kInputLeft = 0x04;
inline constexpr InputStep kInputRight = 0x08;
inline constexpr InputStep kInputFire = 0x10;
inline constexpr InputStep kInputInfiniteLives = 0x20;
inline constexpr InputStep kInputInfiniteEnergy = 0x40;
// The bits the game logic itself sees.
inline constexpr InputStep kInputLogicMask = 0x9F;

class Simulation;

// The two halves of a tick taken apart (first the step, then the post-step), for the trace
// comparison and the tests, which look at or change the state between them.
// Everything that plays the game calls Simulation::tick.
struct TickHalves {
    static bool first(Simulation& simulation, InputStep input);
    static bool second(Simulation& simulation);
};

// The DOS game's logic over one GameState, one step at a time. It never draws: where the DOS game
// drew into a video page it appends a draw command, which the owner takes after every call.
class Simulation {
  public:
    // The one exception type of the program: a case the simulation does not model. Raised only
    // inside step and postStep, and caught there; its text becomes the stop reason.
    class NotModelled : public std::exception {
      public:
        explicit NotModelled(std::string text) : text_(std::move(text)) {}
        const char* what() const noexcept override { return text_.c_str(); }

      private:
        std::string text_;
    };

    // The world stays owned by the caller and must outlive the simulation; the tile attributes,
    // the palette and the script blocks are copied.
    Simulation(const world::World& world, TileAttributes attributes, const PaletteBytes& palette,
               ScriptBlocks blocks);

    void newGame();
    // A new game as the player starts it: newGame with fire disarmed, so that the press that
    // started the game does not act in it. The game, its saves and every replay of its steps start
    // here; newGame alone is the state the DOS game set up before play.
    void startPlay();
    // One tick with the held inputs: with bit 32 the lives are raised to the new-game lives, with
    // bit 64 the energy is set full, before and after the game logic, which sees only the input
    // AND 0x9F. False when the simulation has stopped (now or before).
    bool tick(InputStep input);
    // Puts a saved state into the simulation; a stopped simulation runs again (unless the world
    // does not fit a game state), as after newGame.
    void restore(const GameState& state);
    // The commands appended since the last call, oldest first; the list is left empty.
    std::vector<DrawCommand> takeDrawCommands();
    // The same, handed over by swapping with `into` (cleared first), so that two lists take turns
    // and their capacity is reused instead of allocated again every tick.
    void takeDrawCommands(std::vector<DrawCommand>& into);
    const std::string& stopReason() const { return stopReason_; }
    GameState& state() { return state_; }
    const GameState& state() const { return state_; }
    // Whether the last player update read the input (it does not without energy).
    bool inputRead() const { return inputRead_; }

    // Read-only inputs and built tables, for the parts of the game logic in other files.
    const world::World& world() const { return *world_; }
    const ScriptBlocks& blocks() const { return blocks_; }
    // The blocks' entities by room: all of them, and those with a touch box.
    const RoomEntities& roomEntities() const { return roomEntities_; }
    const RoomEntities& roomTouchEntities() const { return roomTouchEntities_; }
    int roomCount() const { return roomCount_; }
    // Tile number at row 0..9, column 0..19 of a room that exists.
    std::uint16_t roomTile(int room, int row, int column) const {
        return roomTiles_[static_cast<std::size_t>(room * 200 + row * 20 + column)];
    }
    const std::vector<std::uint16_t>& roomTiles() const { return roomTiles_; }
    // Collision attribute 0..3 of a tile's quadrant (0 top-left, 1 top-right, 2 bottom-left,
    // 3 bottom-right); tiles without attributes are empty.
    std::uint8_t tileAttribute(std::uint32_t tile, int quadrant) const {
        if (tile >= attributeTiles_) return kAttributeEmpty;
        return attributes_[tile * 4 + static_cast<std::uint32_t>(quadrant)];
    }
    std::uint32_t attributeTiles() const { return attributeTiles_; }
    // The collision attribute of the 8-pixel cell at row 0..19 of the play area, column 0..39,
    // of a room that exists: its tile's quadrant, looked up once for all the player's probes.
    std::uint8_t cellAttribute(int room, int row, int column) const {
        return cellAttributes_[static_cast<std::size_t>(room * kCellsPerRoom + row * kCacheColumns +
                                                        column)];
    }
    const std::vector<std::uint8_t>& actorTypes() const { return actorTypes_; }
    const std::vector<std::uint8_t>& liftStops() const { return liftStops_; }
    const PaletteBytes& gamePalette() const { return palette_; }

    // Whether draw commands are kept for the owner to take (they are from the start). An owner
    // that never shows what it runs (a route search) turns this off: the commands are then made in
    // one reused scratch command and dropped, and no state snapshots are taken. The game logic
    // runs exactly as before either way.
    void keepDrawing(bool keep) {
        keepDrawing_ = keep;
        if (!keep) commands_.clear();
    }
    bool drawingKept() const { return keepDrawing_; }

    // Drawing, as the DOS game drew into its two video pages (each appends commands).
    void append(DrawCommand command) {
        if (keepDrawing_) commands_.push_back(std::move(command));
    }
    // A new command of the kind, made in place in the list (most commands are a kind and a few
    // numbers, and there are several every tick). The reference lasts until the next append.
    DrawCommand& appendCommand(std::int32_t kind) {
        if (!keepDrawing_) {
            scratch_.items.clear();
            scratch_.kind = kind;
            return scratch_;
        }
        DrawCommand& c = commands_.emplace_back();
        c.kind = kind;
        return c;
    }
    // A copy of the state for a draw command; empty when drawing is not kept.
    StateSnapshot snapshot() const;
    void roomFill();
    void redraw();
    void pageFlip();
    void fullRedraw();
    void liftRedraw();  // with the bat check
    void appendInventoryCommand();

    void roomEntry();
    void playerUpdate(InputStep input);

    // Bookkeeping of the script interpreter, outside the game state: how deeply thread runs nest
    // (a redraw inside a script runs the room's threads again) and how much work the current pass
    // over the room's scripts has done. Both bound scripts that would never return
    // (interpreter.cpp).
    struct ScriptRun {
        int depth = 0;
        std::uint32_t work = 0;
    };
    ScriptRun& scriptRun() { return scriptRun_; }

  private:
    friend struct TickHalves;

    // The first half of a tick; false when the simulation has stopped (now or before).
    bool step(InputStep input);
    // The second half of a tick; false when the simulation has stopped.
    bool postStep();
    // The assistance bits of the input, applied to the state.
    void applyAssistance(InputStep input);
    void respawnReset();
    // Fading and the death countdown; true when the death ended the post-step.
    bool fadeAndDeath();
    void checkpointUpdate();
    std::vector<DrawItem> inventoryItems() const;

    const world::World* world_;
    ScriptBlocks blocks_;
    RoomEntities roomEntities_;
    RoomEntities roomTouchEntities_;
    int roomCount_ = 0;
    std::vector<std::uint16_t> roomTiles_;
    std::vector<TileCachePage> roomPages_;  // each room's tiles as the cells a room fill draws
    std::vector<std::uint8_t> attributes_;  // four per tile
    std::uint32_t attributeTiles_ = 0;
    static constexpr int kCellsPerRoom = kCacheRows * kCacheColumns;
    std::vector<std::uint8_t> cellAttributes_;  // kCellsPerRoom per room
    std::vector<std::uint8_t> actorTypes_;
    std::vector<std::uint8_t> liftStops_;
    PaletteBytes palette_{};
    std::string tooLarge_;  // why the world does not fit a game state, empty when it does

    GameState state_;
    std::vector<DrawCommand> commands_;
    bool keepDrawing_ = true;
    DrawCommand scratch_;  // where commands are made while drawing is not kept
    std::string stopReason_;
    bool inputRead_ = false;
    ScriptRun scriptRun_;
};

using NotModelled = Simulation::NotModelled;

// One fade pass: every palette component one unit towards the target; whether any changed.
bool fadePass(GameState& state);

}  // namespace sim
