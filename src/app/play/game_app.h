#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/game_data.h"
#include "app/play/fire_debounce.h"
#include "app/play/save_file.h"
#include "app/play/step_log.h"
#include "gfx/compose.h"
#include "gfx/core/palette.h"
#include "gfx/film_strip.h"
#include "gfx/frame_renderer.h"
#include "gfx/graphics_set.h"
#include "sim/music_request.h"
#include "sim/script_blocks.h"
#include "sim/simulation.h"
#include "sim/sound_request.h"

namespace app {

enum GameAppState : int {
    kScreen = 0,
    kPlaying = 1,
    kBubbleOpen = 2,
    kFadeOut = 3,
    kSnapshotFade = 4,
};

enum AfterFade : int { kAfterNewGame = 1, kAfterTitle = 2 };

// What a load tells the player: whether it loaded, and why not.
struct LoadOutcome {
    bool loaded = false;
    std::string message;
};

// Cheat bits, recorded in the step log beside the inputs; the tick applies them around the game
// logic, which never sees them.
inline constexpr std::uint8_t kCheatInfiniteLives = sim::kInputInfiniteLives;
inline constexpr std::uint8_t kCheatInfiniteEnergy = sim::kInputInfiniteEnergy;

// One running game as the player sees it: the title, play with its bubbles and fades, the
// game-over and ending screens, the cheats, the tunes and sounds asked for, and the log of every
// input since the game began.
class GameApp {
  public:
    GameApp(const GameData& data, const sim::ScriptBlocks& blocks, const gfx::GraphicsSet& graphics,
            const gfx::FilmStrip* strip);

    // One simulation tick; false only when the player quits from the title screen.
    bool step(std::uint8_t input, bool escape);
    // The picture to present now.
    gfx::RgbaPicture render() const;
    // The same into `picture`, whose storage is reused from frame to frame.
    void render(gfx::RgbaPicture& picture) const;

    std::vector<sim::SoundRequest> takeSoundRequests();
    std::vector<sim::MusicRequest> takeMusicRequests();

    void showScreen(const std::string& screenName, const std::string& textKey, bool title,
                    std::uint8_t tune);
    void queueTune(std::uint8_t tune);
    void newGame();
    void returnToTitle();
    void setMessageLines(std::vector<std::string> lines);

    // Saves and loads (game_app_saves.cpp). writeSave refuses without a message unless the game
    // can be saved and the path is not empty; the thumbnail is written beside the save when it
    // has pixels. replaySave starts a new game and replays the keys, refusing a replay that stops
    // or ends the game before its last key. quickSave and loadSave tell the player the outcome.
    bool writeSave(const std::filesystem::path& path, const gfx::RgbaPicture& thumbnail);
    bool replaySave(const SaveRecord& save);
    void quickSave(const gfx::RgbaPicture& thumbnail);
    LoadOutcome loadSave(const std::filesystem::path& path);

    GameAppState state() const { return state_; }
    const std::string& stopReason() const { return stopReason_; }
    bool canSave() const { return state_ == kPlaying && stopReason_.empty(); }
    const StepLog& stepLog() const { return stepLog_; }
    const gfx::IndexedFrame& frame() const { return frame_; }
    const gfx::DacPalette& shownPalette() const { return shownPalette_; }
    bool fullScreen() const { return fullScreen_; }
    bool loadLatched() const { return loadLatch_; }
    // Held inputs are ignored until all are released, as after a load.
    void latchLoad() { loadLatch_ = true; }
    bool titleShown() const { return title_; }
    const std::vector<std::string>& messageLines() const { return messageLines_; }

    std::uint8_t cheatBits() const { return cheatBits_; }
    void setCheatBits(std::uint8_t bits) { cheatBits_ = bits; }
    void setQuickSavePath(std::filesystem::path path) { quickSavePath_ = std::move(path); }
    const std::filesystem::path& quickSavePath() const { return quickSavePath_; }

    sim::Simulation& simulation() { return simulation_; }
    const sim::Simulation& simulation() const { return simulation_; }

  private:
    bool screenStep(bool fire, bool escape);
    void playStep(std::uint8_t input, bool escape);
    void handleProduceFrame();
    void takeCommands();
    void showReplayedState();

    const GameData* data_;
    const gfx::GraphicsSet* graphics_;
    const gfx::FilmStrip* strip_;

    sim::Simulation simulation_;
    gfx::FrameRenderer renderer_;
    std::deque<sim::DrawCommand> queue_;
    std::vector<sim::DrawCommand> taken_;
    std::optional<gfx::OpenBubble> openBubble_;

    gfx::IndexedFrame frame_{};
    bool fullScreen_ = true;
    gfx::DisplayPaletteState displayState_;
    gfx::DacPalette shownPalette_{};
    gfx::DacPalette fadeTarget_{};

    GameAppState state_ = kScreen;
    AfterFade afterFade_ = kAfterNewGame;
    bool title_ = true;
    FireDebounce debounce_;
    bool firstFrame_ = false;
    std::string stopReason_;
    std::filesystem::path quickSavePath_;
    StepLog stepLog_;
    std::uint8_t cheatBits_ = 0;
    bool loadLatch_ = false;
    std::vector<std::string> messageLines_;
    int messageCountdown_ = 0;
    gfx::IndexedFrame caption_{};
    gfx::FilmStripPanelState panelState_;

    std::vector<sim::SoundRequest> sounds_;
    std::vector<sim::MusicRequest> music_;
    std::uint8_t lastTune_ = 255;
};

}  // namespace app
