#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/play/fire_debounce.h"
#include "app/play/game_data.h"
#include "app/play/music_request.h"
#include "app/play/rewind_buffer.h"
#include "app/play/save_file.h"
#include "app/play/step_log.h"
#include "gfx/compose.h"
#include "gfx/core/palette.h"
#include "gfx/film_strip.h"
#include "gfx/frame_renderer.h"
#include "gfx/graphics_set.h"
#include "gfx/sound_request.h"
#include "sim/script_blocks.h"
#include "sim/simulation.h"

namespace app {

// Whether the player's state change starts a jump, which asks for the jump sound.
bool startsJump(int pstateBefore, int pstateAfter);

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

// The line under the ending and game-over texts: the final score as the panel shows it.
std::string endScoreLine(std::uint32_t score);
// Its text row on the end screens, a row the world's end texts leave free.
inline constexpr int kEndScoreRow = 19;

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

    std::vector<gfx::SoundRequest> takeSoundRequests();
    std::vector<MusicRequest> takeMusicRequests();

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
    // Told how far a replay has come: once before it starts (the game not yet touched), after
    // every kReplayProgressSteps steps and after its last, so that a long load can show that it is
    // under way. Answering false stops the replay there, which then fails (the program is being
    // closed). Without one a replay runs unseen.
    using ReplayProgress = std::function<bool(std::size_t done, std::size_t total)>;
    static constexpr std::size_t kReplayProgressSteps = 4096;
    void setReplayProgress(ReplayProgress progress) { replayProgress_ = std::move(progress); }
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
    // On a screen or a bubble: the hold is over and nothing is held, so a press of fire counts.
    bool fireArmed() const { return debounce_.phase == FireDebounce::kArmed; }
    // The panel's energy bar still rises towards the energy, as at the start of a game.
    bool energyBarRising() const {
        return !fullScreen_ && panelState_.easedEnergy < simulation_.state().energy;
    }
    // The title is up and waiting for the player (not fading into a game).
    bool titleWaiting() const { return state_ == kScreen && title_; }
    // The title offers the quick save: there was one when the title came up.
    bool titleOffersQuickSave() const { return titleQuickSave_; }
    // An end screen offers the instant replay, and says so under the picture.
    bool endScreenOffersReplay() const;
    const std::vector<std::string>& messageLines() const { return messageLines_; }

    std::uint8_t cheatBits() const { return cheatBits_; }
    void setCheatBits(std::uint8_t bits) { cheatBits_ = bits; }
    void setQuickSavePath(std::filesystem::path path);
    const std::filesystem::path& quickSavePath() const { return quickSavePath_; }

    sim::Simulation& simulation() { return simulation_; }
    const sim::Simulation& simulation() const { return simulation_; }

    // Rewind and instant replay (game_app_rewind.cpp). Off, nothing is kept and the game is the
    // DOS game; turning it on starts keeping snapshots from the next step.
    void setRewindEnabled(bool enabled);
    bool rewindEnabled() const { return rewindEnabled_; }
    // In play (a bubble or a snapshot fade included), with steps to go back to.
    bool canRewind() const;
    // Takes the game back up to `steps` steps, no further than the minute kept: the game is then
    // exactly as if those steps had never been played, its log cut there. Returns the steps gone
    // back.
    std::size_t rewind(std::size_t steps);
    // Lets go of the rewind: says where the game went back to.
    void endRewind();
    bool rewinding() const { return rewoundSteps_ > 0; }
    // On the game-over or ending screen, with the steps before it kept.
    bool instantReplayAvailable() const;
    // Plays the last 30 seconds before the end again at the normal rate; the end screen comes back
    // after them, or at once on fire or escape.
    bool startInstantReplay();
    bool replaying() const { return replay_.active; }
    const RewindBuffer& rewindBuffer() const { return rewind_; }

  private:
    bool screenStep(bool fire, bool escape);
    void playStep(std::uint8_t input, bool escape);
    void handleProduceFrame();
    void takeCommands();
    // One logged step run unseen: its drawing goes straight to the pages, as a load replays.
    void replayLoggedStep(std::uint8_t input);
    void showReplayedState();
    void keepRewindPoint();
    bool rebuildAt(std::size_t step);
    void replayStep(bool fire, bool escape);
    void finishReplay();
    void showEndScreen(std::int32_t endState);
    void noteQuickSave();
    void showRewindMessage(bool atStart);
    void noteDrops(const std::array<std::int32_t, 3>& carriedBefore);
    void clearDropNotice() { dropNoticeCountdown_ = 0; }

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
    ReplayProgress replayProgress_;
    StepLog stepLog_;
    std::uint8_t cheatBits_ = 0;
    bool loadLatch_ = false;
    std::vector<std::string> messageLines_;
    int messageCountdown_ = 0;
    gfx::IndexedFrame caption_{};
    gfx::IndexedFrame quickSaveCaption_{};  // in place of the credits while a quick save waits
    gfx::IndexedFrame replayCaption_{};     // under an end screen that can be replayed
    gfx::IndexedFrame dropNotice_{};        // under the play window after a put-down
    int dropNoticeCountdown_ = 0;
    bool titleQuickSave_ = false;
    gfx::FilmStripPanelState panelState_;

    std::vector<gfx::SoundRequest> sounds_;
    std::vector<MusicRequest> music_;
    std::uint8_t lastTune_ = 255;

    bool rewindEnabled_ = false;
    RewindBuffer rewind_;
    std::size_t rewoundSteps_ = 0;  // since the rewind key went down
    struct InstantReplay {
        bool active = false;
        std::size_t next = 0;  // the step played next
        std::size_t end = 0;   // the steps of the game that ended
        std::int32_t endState = 0;
        bool fireHeld = false;  // fire must be let go before it ends the replay
    } replay_;
};

}  // namespace app
