// Soak: many random games, each saved and loaded by replay, give back the very same GameState.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "app/play/game_app.h"
#include "gfx/core/palette.h"
#include "gfx/core/tile_set.h"
#include "support/test_support.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Under the sanitizers a game costs about five times as much (10 000 games: some 19 s of CPU
// plainly, 85 s sanitized); there a tenth of the games keeps the suite quick.
constexpr int kGames = kSanitized ? 1000 : 10000;
constexpr int kMaxSteps = 2000;

// The names of the fields in which two states differ.
std::vector<std::string> differingFields(const sim::GameState& a, const sim::GameState& b) {
    std::vector<std::string> names;
#define KL_FIELD(name) \
    if (!(a.name == b.name)) names.push_back(#name);
    KL_FIELD(room)
    KL_FIELD(x)
    KL_FIELD(y)
    KL_FIELD(vy)
    KL_FIELD(pframe)
    KL_FIELD(pstate)
    KL_FIELD(pcount)
    KL_FIELD(on_ground)
    KL_FIELD(idle_anim)
    KL_FIELD(energy)
    KL_FIELD(lives)
    KL_FIELD(score)
    KL_FIELD(dying)
    KL_FIELD(checkpoint)
    KL_FIELD(frame_counter)
    KL_FIELD(rng)
    KL_FIELD(carried)
    KL_FIELD(input)
    KL_FIELD(tune)
    KL_FIELD(flags)
    KL_FIELD(objects)
    KL_FIELD(inventory)
    KL_FIELD(entities)
    KL_FIELD(entity_room)
    KL_FIELD(script_acc)
    KL_FIELD(message_open)
    KL_FIELD(tile_cache)
    KL_FIELD(back_page)
    KL_FIELD(throw_)
    KL_FIELD(template_)
    KL_FIELD(palette_target)
    KL_FIELD(palette_current)
    KL_FIELD(fade_enabled)
    KL_FIELD(actors)
    KL_FIELD(pool2)
    KL_FIELD(batted)
    KL_FIELD(shared_ip)
    KL_FIELD(mover)
    KL_FIELD(follower)
    KL_FIELD(lifts)
    KL_FIELD(current_lift)
    KL_FIELD(first_actor)
    KL_FIELD(chandelier_speed)
    KL_FIELD(redraw_lift)
    KL_FIELD(redraw_score)
    KL_FIELD(step_room)
    KL_FIELD(respawn_pending)
    KL_FIELD(room_entry_pending)
    KL_FIELD(end_state)
#undef KL_FIELD
    // A field added to the state but not to the list above still shows as a difference.
    if (names.empty() && !(a == b)) names.push_back("(a field not named here)");
    return names;
}

// Inputs as a player gives them: held for a while, mostly walking and jumping, now and then an
// action, a step down or nothing, and in some games the cheats for a stretch.
class RandomPlayer {
  public:
    explicit RandomPlayer(std::uint32_t seed) : rng_(seed) {}

    sim::InputStep next() {
        if (--left_ <= 0) {
            const std::uint32_t r = rng_() % 100;
            held_ = r < 28   ? sim::kInputRight
                    : r < 48 ? sim::kInputLeft
                    : r < 62 ? sim::kInputUp | sim::kInputRight
                    : r < 72 ? sim::kInputUp | sim::kInputLeft
                    : r < 80 ? sim::kInputUp
                    : r < 90 ? sim::kInputFire
                    : r < 94 ? sim::kInputDown
                             : 0;
            left_ = held_ == sim::kInputFire ? 1 + static_cast<int>(rng_() % 4)
                                             : 1 + static_cast<int>(rng_() % 48);
            if (rng_() % 64 == 0) cheats_ = static_cast<std::uint8_t>((rng_() % 4) << 5);
        }
        return static_cast<sim::InputStep>(held_ | cheats_);
    }

    std::uint32_t draw() { return rng_(); }

  private:
    std::mt19937 rng_;
    sim::InputStep held_ = 0;
    int left_ = 0;
    std::uint8_t cheats_ = 0;
};

struct ShippedGame {
    ShippedGame() {
        const auto root = testing_support::sourceDir() / "data";
        data = *app::loadGameData(root);
        blocks = sim::loadScriptBlocks(data.world);
        graphics = gfx::loadGraphicsSet(root);
    }
    app::GameData data;
    sim::ScriptBlocks blocks;
    std::optional<gfx::GraphicsSet> graphics;
};

// One play step as the GameApp runs it, seen from the simulation: the tick applies the cheats of
// the key around the game logic; the drawing is not needed here.
void playStep(sim::Simulation& simulation, std::uint8_t key,
              std::vector<sim::DrawCommand>& commands) {
    simulation.tick(key);
    simulation.takeDrawCommands(commands);
}

bool over(const sim::Simulation& simulation) {
    return !simulation.stopReason().empty() || simulation.state().end_state != 0;
}

TEST(SaveSoak, RandomGamesSavedAndLoadedByReplayGiveBackTheSameState) {
    const ShippedGame shipped;
    sim::Simulation simulation(shipped.data.world, gfx::collisionAttributes(shipped.data.tiles),
                               shipped.data.palette, shipped.blocks);
    const auto loader =
        std::make_unique<app::GameApp>(shipped.data, shipped.blocks, *shipped.graphics, nullptr);
    std::vector<sim::DrawCommand> commands;
    std::size_t totalSteps = 0;
    int ended = 0;

    for (int game = 0; game < kGames; ++game) {
        RandomPlayer player(static_cast<std::uint32_t>(game) * 2654435761u + 18);
        const int length = 1 + static_cast<int>(player.draw() % kMaxSteps);
        app::SaveRecord save;
        // A new game as the GameApp starts it: fire is disarmed.
        simulation.startPlay();
        for (int i = 0; i < length; ++i) {
            const std::uint8_t key = player.next();
            playStep(simulation, key, commands);
            if (over(simulation)) break;
            save.keys.push_back(key);
        }
        if (over(simulation)) {
            // The game ended with the last key, so it can be saved only before it: play the saved
            // keys once more for the state there.
            ++ended;
            simulation.startPlay();
            for (const std::uint8_t key : save.keys) playStep(simulation, key, commands);
            ASSERT_FALSE(over(simulation)) << "game " << game;
        }
        totalSteps += save.keys.size();
        save.savedAt = 1700000000 + game;
        save.check = app::checkValues(simulation.state());

        testing::internal::CaptureStderr();
        const std::optional<app::SaveRecord> read =
            app::parseSave(app::formatSave(save), "soak.json");
        ASSERT_TRUE(read) << "game " << game;
        ASSERT_EQ(*read, save) << "game " << game;
        const bool replayed = loader->replaySave(*read);
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(replayed) << "game " << game << ": " << log;
        ASSERT_EQ(loader->stepLog(), save.keys) << "game " << game;
        const sim::GameState& loaded = loader->simulation().state();
        ASSERT_EQ(differingFields(loaded, simulation.state()), std::vector<std::string>{})
            << "game " << game << " of " << save.keys.size() << " steps";
        ASSERT_EQ(app::checkValues(loaded), save.check);
        loader->takeMusicRequests();
    }
    std::printf("%d games, %zu steps saved and replayed, %d ended before their last step\n", kGames,
                totalSteps, ended);
}

}  // namespace
