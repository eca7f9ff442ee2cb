/*
 * Runs one game as the player sees it. step() runs once per tick and dispatches on state_ between
 * full screens (title and end screens), live play, an open bubble and two palette fades; render()
 * hands the current frame, palette and captions on to be presented. In play, each tick runs the
 * simulation and moves its draw commands into queue_. gfx::produceFrame then decides whether that
 * gives a live frame, a snapshot that fades to black, or a bubble that waits for fire. Sounds and
 * tunes are only collected here, and the caller drains them with takeSoundRequests and
 * takeMusicRequests.
 */
#include "app/play/game_app.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "base/log.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "sim/player.h"

namespace app {

namespace {

// Our own credit line under the title picture.
constexpr const char* kCaption = "PORT AND WORLD BY THE KLATTERBY TEAM";
// In its place while a quick save is there to go on from.
constexpr const char* kQuickSaveCaption = "PRESS F8 TO GO ON FROM THE QUICK SAVE";
// Under the game-over and ending screens while the last steps can be played again.
constexpr const char* kReplayCaption = "HOLD BACKSPACE FOR AN INSTANT REPLAY";

constexpr std::uint8_t kTitleJingle = 2;
constexpr std::uint8_t kTitleTune = 6;
constexpr std::uint8_t kGameOverTune = 8;
constexpr std::uint8_t kEndingTune = 9;
// Debounce holds in steps: a screen ignores fire until 15 steps after fire is seen released, and a
// bubble waits 6 steps and also needs its press let go.
constexpr int kScreenHold = 15;
constexpr int kBubbleHold = 6;
// Steps a message from setMessageLines stays up before step() clears it.
constexpr int kMessageSteps = 140;
// Three seconds: long enough to read, gone before the next thing happens.
constexpr int kDropNoticeSteps = 210;

// A line of text centred across the 40 columns of the font, at pixel row y.
void drawCentred(gfx::IndexedFrame& frame, const gfx::Sheet& font, int y, const std::string& text,
                 gfx::TextStyle style) {
    // Integer halving leans left: a 7-character line starts at column 16, since (40 - 7) / 2 = 16.
    const int column = (40 - static_cast<int>(text.size())) / 2;
    gfx::drawText(frame, font, column, y, text, style);
}

}  // namespace

std::string endScoreLine(std::uint32_t score) {
    char digits[4];
    // The buffer takes three digits and the terminator, so a shown score of 42 reads "042".
    std::snprintf(digits, sizeof digits, "%03u", static_cast<unsigned>(gfx::shownScore(score)));
    return std::string("YOUR SCORE: ") + digits;
}

// The jump sound starts with a jump (states 6 to 8) or a balloon hop (16, 17).
bool startsJump(int before, int after) {
    const bool upNow = after >= sim::kJumpUp && after <= sim::kJumpRight;
    const bool upBefore = before >= sim::kJumpUp && before <= sim::kJumpRight;
    const bool rideNow = after == sim::kCatchRight || after == sim::kCatchLeft;
    const bool rideBefore = before == sim::kCatchRight || before == sim::kCatchLeft;
    // The sound is asked for only on entering either range. A move from state 7 to 8 stays inside
    // the jump range and asks for nothing.
    return (upNow && !upBefore) || (rideNow && !rideBefore);
}

GameApp::GameApp(const GameData& data, const sim::ScriptBlocks& blocks,
                 const gfx::GraphicsSet& graphics, const gfx::FilmStrip* strip)
    : data_(&data),
      graphics_(&graphics),
      strip_(strip),
      simulation_(data.world, gfx::collisionAttributes(data.tiles), data.palette, blocks),
      renderer_(graphics, data.world) {
    // The three captions are drawn once, each into its own frame; render only picks which one to
    // hand on.
    const auto drawCaption = [&](gfx::IndexedFrame& line, const std::string& text) {
        drawCentred(line, graphics.font, 0, text, gfx::TextStyle::kShadow);
    };
    drawCaption(caption_, kCaption);
    drawCaption(quickSaveCaption_, kQuickSaveCaption);
    drawCaption(replayCaption_, kReplayCaption);
    // The game opens on the title, so the jingle and title tune are queued before the first step.
    showScreen("title", "title", true, kTitleTune);
}

void GameApp::setQuickSavePath(std::filesystem::path path) {
    quickSavePath_ = std::move(path);
    // While the title is up, a newly set path is checked at once, so the quick-save caption can
    // appear without the title coming up again.
    if (title_) noteQuickSave();
}

void GameApp::noteQuickSave() {
    // With the error_code form, a failed check reads as no quick save instead of throwing.
    std::error_code error;
    titleQuickSave_ =
        !quickSavePath_.empty() && std::filesystem::is_regular_file(quickSavePath_, error);
}

bool GameApp::endScreenOffersReplay() const {
    return fullScreen_ && instantReplayAvailable();
}

void GameApp::queueTune(std::uint8_t tune) {
    // Asking again for the tune last asked for queues nothing, so the tune request made on each
    // live frame only reaches music_ on a change.
    if (tune == lastTune_) return;
    lastTune_ = tune;
    music_.push_back({kPlayTune, tune, false});
}

void GameApp::showScreen(const std::string& screenName, const std::string& textKey, bool title,
                         std::uint8_t tune) {
    if (title) {
        // The jingle is skipped when it was the last tune asked for; the extra-tick request is
        // queued on every title.
        if (lastTune_ != kTitleJingle) {
            lastTune_ = kTitleJingle;
            music_.push_back({kPlayTune, kTitleJingle, true});
        }
        music_.push_back({kExtraTick, 0, true});
    }
    // 255 matches no tune, so the screen's own tune is queued even when it equals the one last
    // asked for.
    lastTune_ = 255;
    queueTune(tune);
    frame_ = gfx::IndexedFrame{};
    fullScreen_ = true;
    gfx::drawScreen(renderer_, frame_, screenName, textKey);
    // The screen starts black and fades up to the world palette over the following screen steps.
    shownPalette_.fill(0);
    fadeTarget_ = data_->palette;
    title_ = title;
    debounce_.reset();
    // With firstFrame_ false, screenStep spends its first step doing nothing.
    firstFrame_ = false;
    state_ = kScreen;
    // Looked at once as the title comes up, not in every frame.
    titleQuickSave_ = false;
    if (title) noteQuickSave();
}

void GameApp::newGame() {
    simulation_.startPlay();
    queueTune(simulation_.state().tune);
    queue_.clear();
    openBubble_.reset();
    stopReason_.clear();
    stepLog_.clear();
    // An eased energy of 0 makes the panel's bar rise from empty, which energyBarRising reports.
    panelState_.easedEnergy = 0.0;
    clearDropNotice();
    state_ = kPlaying;
    // The first snapshot below keeps the pages and panel records as they stand: those of the last
    // game would come back when a rewind reaches this game's start.
    renderer_ = gfx::FrameRenderer(*graphics_, data_->world);
    rewind_.clear();
    rewoundSteps_ = 0;
    replay_ = {};
    keepRewindPoint();
}

void GameApp::returnToTitle() {
    // Fades to black first; step() shows the title once the fade has finished.
    fadeTarget_.fill(0);
    queue_.clear();
    openBubble_.reset();
    afterFade_ = kAfterTitle;
    state_ = kFadeOut;
}

void GameApp::setMessageLines(std::vector<std::string> lines) {
    clearDropNotice();  // a save or load notice speaks of another moment
    messageLines_ = std::move(lines);
    messageCountdown_ = kMessageSteps;
}

std::vector<gfx::SoundRequest> GameApp::takeSoundRequests() {
    return std::exchange(sounds_, {});
}

std::vector<MusicRequest> GameApp::takeMusicRequests() {
    return std::exchange(music_, {});
}

bool GameApp::step(std::uint8_t input, bool escape) {
    // A count started at 140 clears the lines on the 140th step after setMessageLines.
    if (messageCountdown_ > 0 && --messageCountdown_ == 0) messageLines_.clear();
    if (dropNoticeCountdown_ > 0) --dropNoticeCountdown_;
    if (loadLatch_) {
        // While latched, every input is swallowed. The latch lifts on the first step with nothing
        // held, and that step also plays with no input.
        if (input == 0 && !escape) loadLatch_ = false;
        input = 0;
        escape = false;
    }
    const bool fire = (input & sim::kInputFire) != 0;
    bool running = true;
    if (replay_.active) {
        // An instant replay takes over the whole step, and step returns true whatever it does.
        replayStep(fire, escape);
        gfx::updateFilmStripPanel(panelState_, renderer_.shownCache(), fullScreen_,
                                  data_->world.rules.energyFull, sounds_);
        return true;
    }
    switch (state_) {
        case kScreen:
            running = screenStep(fire, escape);
            break;
        case kPlaying:
            playStep(input, escape);
            break;
        case kBubbleOpen:
            // With releaseWait, the bubble closes only after a press has been let go and
            // kBubbleHold steps have passed since the release; play then carries on drawing the
            // queue.
            if (debounce_.update(fire, kBubbleHold, true)) {
                openBubble_.reset();
                state_ = kPlaying;
                handleProduceFrame();
            }
            break;
        case kFadeOut:
            // While fadeTowards still reports a change, the fade goes on; the next state starts
            // only after that.
            if (gfx::fadeTowards(shownPalette_, fadeTarget_)) break;
            if (afterFade_ == kAfterNewGame) {
                newGame();
            } else {
                showScreen("title", "title", true, kTitleTune);
            }
            break;
        case kSnapshotFade: {
            // A snapshot fades to black, then play resumes and the rest of the queue is drawn.
            static const gfx::DacPalette kBlack{};
            if (gfx::fadeTowards(shownPalette_, kBlack)) break;
            state_ = kPlaying;
            handleProduceFrame();
            break;
        }
    }
    // The panel is updated on every step, whatever the state.
    gfx::updateFilmStripPanel(panelState_, renderer_.shownCache(), fullScreen_,
                              data_->world.rules.energyFull, sounds_);
    return running;
}

bool GameApp::screenStep(bool fire, bool escape) {
    if (!firstFrame_) {
        firstFrame_ = true;
        return true;
    }
    if (gfx::fadeTowards(shownPalette_, fadeTarget_)) return true;
    const bool pressed = debounce_.update(fire, kScreenHold, false);
    // Escape counts only once the debounce is armed, so it too waits out the hold.
    if (pressed || (escape && debounce_.phase == FireDebounce::kArmed)) {
        // On the title, escape without fire quits; with fire held as well, a game starts.
        if (title_ && escape && !fire) return false;
        // From the title the fade leads into a new game; from an end screen it leads back to the
        // title.
        afterFade_ = title_ ? kAfterNewGame : kAfterTitle;
        fadeTarget_.fill(0);
        state_ = kFadeOut;
    }
    return true;
}

void GameApp::replayLoggedStep(std::uint8_t input) {
    simulation_.tick(input);
    simulation_.takeDrawCommands(taken_);
    // The commands skip queue_ and produceFrame, so no bubble or snapshot stops a logged replay
    // for the player.
    for (const sim::DrawCommand& command : taken_) gfx::applyCommand(renderer_, command);
    taken_.clear();
}

void GameApp::takeCommands() {
    simulation_.takeDrawCommands(taken_);
    // New commands join the end of queue_, behind any still waiting to be drawn; reusing taken_
    // keeps its storage.
    for (sim::DrawCommand& command : taken_) queue_.push_back(std::move(command));
    taken_.clear();
}

void GameApp::playStep(std::uint8_t input, bool escape) {
    // Escape is checked before the stop reason, so a stopped game can still be left.
    if (escape) {
        fadeTarget_.fill(0);
        afterFade_ = kAfterTitle;
        state_ = kFadeOut;
        return;
    }
    if (!stopReason_.empty()) return;  // frozen until the player leaves with escape

    const int pstateBefore = simulation_.state().pstate;
    const int livesBefore = simulation_.state().lives;
    const std::array<std::int32_t, 3> carriedBefore = simulation_.state().inventory;
    // The cheat bits are or'ed into the input and logged with it, so replaying the log repeats
    // them.
    const auto logged = static_cast<sim::InputStep>(input | cheatBits_);
    simulation_.tick(logged);
    stepLog_.push_back(logged);
    takeCommands();

    const sim::GameState& state = simulation_.state();
    if (startsJump(pstateBefore, state.pstate)) sounds_.push_back({gfx::kJumpSound, 0});
    // A lost life restarts the energy bar from empty.
    if (state.lives < livesBefore) panelState_.easedEnergy = 0.0;
    noteDrops(carriedBefore);
    if (!simulation_.stopReason().empty()) {
        stopReason_ = simulation_.stopReason();
        base::logMessage(base::kError, "the simulation stopped: %s", stopReason_.c_str());
    }
    shownPalette_ = gfx::displayPalette(displayState_, state.palette_target, state.palette_current);
    handleProduceFrame();
    keepRewindPoint();
    // The end state is acted on only when the frame left play running, not while a bubble or
    // snapshot fade holds it.
    if (state_ == kPlaying) showEndScreen(state.end_state);
}

// A fire press that finds nothing to pick up or talk to puts the oldest thing down, usually right
// under Wobbert where it cannot be seen: name it under the play window so the player knows.
void GameApp::noteDrops(const std::array<std::int32_t, 3>& carriedBefore) {
    const sim::GameState& state = simulation_.state();
    for (const std::int32_t number : carriedBefore) {
        // Empty or out-of-range numbers in the inventory are skipped.
        if (number < 0 || number >= static_cast<std::int32_t>(state.objects.size())) continue;
        if (std::find(state.inventory.begin(), state.inventory.end(), number) !=
            state.inventory.end()) {
            continue;
        }
        // Handed over or used up things leave the world; only what now lies here was put down.
        if (state.objects[static_cast<std::size_t>(number)].room != state.room) continue;
        const std::vector<world::Object>& objects = data_->world.objects;
        const std::vector<std::string>& names = data_->world.objectNames;
        std::string name = "SOMETHING";
        // A number beyond the world's object list keeps the name SOMETHING.
        if (number < static_cast<std::int32_t>(objects.size())) {
            const int index = objects[static_cast<std::size_t>(number)].name;
            if (index >= 0 && index < static_cast<int>(names.size()) &&
                !names[static_cast<std::size_t>(index)].empty()) {
                name = names[static_cast<std::size_t>(index)];
            }
        }
        // When several things are put down in one step, each one redraws the notice, so the last
        // one's name is shown.
        dropNotice_.pixels.fill(0);
        // Cutting the text to 40 characters keeps it inside the font's columns: "PUT DOWN KEY" has
        // 12 characters and starts at column 14.
        const std::string text = ("PUT DOWN " + name).substr(0, 40);
        drawCentred(dropNotice_, graphics_->font, 0, text, gfx::TextStyle::kShadow);
        dropNoticeCountdown_ = kDropNoticeSteps;
    }
}

void GameApp::showEndScreen(std::int32_t endState) {
    // End state 1 is game over and 2 is the ending; any other value leaves play running.
    if (endState == 1) {
        showScreen("end", "game_over", false, kGameOverTune);
    } else if (endState == 2) {
        showScreen("end", "ending", false, kEndingTune);
    } else {
        return;
    }
    // The end screens are fixed pictures of the world; the score the game ended with is ours.
    const std::string line = endScoreLine(simulation_.state().score);
    // Row 19 of 8-pixel text rows puts the score at pixel row 152.
    drawCentred(frame_, graphics_->font, kEndScoreRow * 8, line, gfx::TextStyle::kPanel);
}

void GameApp::handleProduceFrame() {
    // Play shows the play window, so the flag is cleared before produceFrame draws into frame_ and
    // the palette, and perhaps opens a bubble.
    fullScreen_ = false;
    const gfx::FrameTarget target{&frame_, &shownPalette_, &openBubble_};
    switch (gfx::produceFrame(renderer_, queue_, simulation_.state(), target)) {
        case gfx::FrameOutcome::kLiveFrame:
            // The simulation's tune is asked for only on a live frame.
            queueTune(simulation_.state().tune);
            state_ = kPlaying;
            break;
        case gfx::FrameOutcome::kSnapshotShown:
            state_ = kSnapshotFade;
            break;
        case gfx::FrameOutcome::kBubbleOpened:
            // Fire must be released and held off again before it can close the bubble.
            debounce_.reset();
            state_ = kBubbleOpen;
            break;
    }
}

gfx::RgbaPicture GameApp::render() const {
    gfx::RgbaPicture picture;
    render(picture);
    return picture;
}

void GameApp::render(gfx::RgbaPicture& picture) const {
    gfx::PresentInput input;
    input.frame = &frame_;
    input.shownPalette = &shownPalette_;
    input.panel = &renderer_.shownCache();
    input.panelState = &panelState_;
    input.fullScreen = fullScreen_;
    input.title = title_;
    input.bubbleMask = openBubble_ ? &openBubble_->mask : nullptr;
    input.messageLines = &messageLines_;
    // The quick-save caption replaces the credit line only while a quick save was found when the
    // title came up.
    input.caption = titleQuickSave_ ? &quickSaveCaption_ : &caption_;
    if (endScreenOffersReplay()) input.screenCaption = &replayCaption_;
    // The drop notice shows only while its countdown runs.
    if (dropNoticeCountdown_ > 0) input.playCaption = &dropNotice_;
    gfx::presentPicture(input, strip_, picture);
}

}  // namespace app
