#include "app/play/play_mode.h"

#include <memory>
#include <optional>
#include <utility>

#include "app/play/frame_limiter.h"
#include "app/play/game_app.h"
#include "app/play/input_mapper.h"
#include "app/play/load_screen.h"
#include "app/play/pause_flow.h"
#include "app/play/play_audio.h"
#include "app/play/play_loop.h"
#include "app/play/player_prompt.h"
#include "app/play/pointer_hider.h"
#include "app/play/screenshot.h"
#include "app/play/sdl_session.h"
#include "app/play/step_pacer.h"
#include "app/play/user_folder.h"
#include "base/asset_store.h"
#include "base/log.h"
#include "gfx/core/png.h"
#include "gfx/film_strip.h"
#include "gfx/graphics_set.h"
#include "sim/script_blocks.h"
#include "ui/menu_art.h"
#include "video/presenter.h"

namespace app {

namespace {

void pushF1Press() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = 0;
    event.key.keysym.scancode = SDL_SCANCODE_F1;
    event.key.keysym.sym = SDLK_F1;
    SDL_PushEvent(&event);
}

constexpr const char* kWindowTitle = "Klatterby";
// Presented frames that a screenshot's outcome stays in the window title.
constexpr int kTitleRestoreFrames = 210;

std::filesystem::path programFolder() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) return {};
    std::filesystem::path folder = std::filesystem::u8path(base);
    SDL_free(base);
    return folder;
}

// The picture as presented, with the open menu drawn over it, into a picture kept between frames.
void composePicture(const GameApp& game, const PauseFlow& flow, gfx::RgbaPicture& picture) {
    game.render(picture);
    if (flow.menuOpen()) flow.drawMenu(picture);
}

gfx::RgbaPicture composedPicture(const GameApp& game, const PauseFlow& flow) {
    gfx::RgbaPicture picture;
    composePicture(game, flow, picture);
    return picture;
}

// Saves what the window shows; the outcome goes into the window title for a while.
void takeScreenshot(const GameApp& game, const PauseFlow& flow, video::Presenter& presenter,
                    const std::filesystem::path& userFolder, int& titleCountdown) {
    const std::filesystem::path path = saveScreenshotPng(
        composedPicture(game, flow), screenshotFolders(userFolder, programFolder()),
        screenshotBaseName(std::time(nullptr)));
    if (!path.empty()) {
        const std::string text = base::genericText(path);
        base::logMessage(base::kInfo, "screenshot: %s", text.c_str());
        presenter.setWindowTitle(std::string(kWindowTitle) + " - screenshot saved: " + text);
    } else {
        base::logMessage(base::kError, "screenshot: no folder could be written");
        presenter.setWindowTitle("Klatterby - SCREENSHOT FAILED");
    }
    titleCountdown = kTitleRestoreFrames;
}

// The game's window, pointer and sound behind the play loop.
class WindowHost : public PlayHost {
  public:
    WindowHost(const GameApp& game, PauseFlow& flow, video::Presenter& presenter, PlayAudio& sound,
               std::filesystem::path userFolder, bool windowed, const Clock& clock)
        : game_(game),
          flow_(flow),
          presenter_(presenter),
          sound_(sound),
          userFolder_(std::move(userFolder)),
          windowed_(windowed),
          clock_(clock) {}

    void sawEvent(const SDL_Event& event) override {
        if (event.type == SDL_MOUSEMOTION) pointer_.moved(clock_.now());
    }
    void toggleFullscreen() override {
        if (presenter_.toggleFullscreen()) pointer_.forget();
        if (!windowed_) flow_.storeFullscreen(presenter_.isFullscreen());
    }
    void takeScreenshot() override {
        app::takeScreenshot(game_, flow_, presenter_, userFolder_, titleCountdown_);
    }
    // "--windowed" keeps the window as it is whatever the settings say, without changing them.
    void applySettings(const Settings& settings) override {
        presenter_.setFullscreen(windowed_ ? presenter_.isFullscreen() : settings.fullscreen);
        presenter_.setCrt(settings.crt);
        sound_.setVolumes(static_cast<float>(settings.soundVolume) / 10.0f,
                          static_cast<float>(settings.musicVolume) / 10.0f);
        sound_.selectDriver(settings.audioMode == kAudioSpeaker ? audio::Music::kSpeaker
                                                                : audio::Music::kAdlib);
    }

    // Once a presented frame: the pointer shows only after it moved, a screenshot's outcome stays
    // in the window title for a while.
    void afterFrame() {
        if (pointer_.visible(clock_.now()) != pointerShown_) {
            pointerShown_ = !pointerShown_;
            SDL_ShowCursor(pointerShown_ ? SDL_ENABLE : SDL_DISABLE);
        }
        if (titleCountdown_ > 0 && --titleCountdown_ == 0) presenter_.setWindowTitle(kWindowTitle);
    }

  private:
    const GameApp& game_;
    PauseFlow& flow_;
    video::Presenter& presenter_;
    PlayAudio& sound_;
    std::filesystem::path userFolder_;
    bool windowed_;
    const Clock& clock_;
    PointerHider pointer_;
    bool pointerShown_ = true;
    int titleCountdown_ = 0;
};

}  // namespace

int runGame(const GameData& data, const std::filesystem::path& dataRoot, int quitAfterFrames,
            int pressF1At, bool windowed) {
    std::optional<gfx::GraphicsSet> graphics =
        gfx::loadGraphicsSet(dataRoot, data.tiles, data.palette);
    if (!graphics) return 1;
    const sim::ScriptBlocks blocks = sim::loadScriptBlocks(data.world);
    if (!blocks.ok) return 1;
    std::optional<gfx::FilmStrip> strip = gfx::loadFilmStrip(dataRoot, *graphics, data.world);
    if (!strip) return 1;
    const std::optional<ui::MenuArt> menuArt = ui::loadMenuArt(dataRoot);
    if (!menuArt) return 1;

    SdlSession sdl(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    if (!sdl.ok()) return 1;
    // After the video subsystems, before the input: the audio device, the mixer and the music.
    // It is closed before the window goes (below), so it is held where it can be released early.
    std::optional<PlayAudio> sound;
    sound.emplace(dataRoot);

    InputMapper input;
    input.openConnectedControllers();

    video::Presenter presenter;
    if (!presenter.createWindow(kWindowTitle, 1044, 720, false)) return 1;
    if (std::optional<gfx::RgbaPicture> icon =
            gfx::loadRgbaPng(dataRoot / "assets" / "icon" / "icon_64.png")) {
        presenter.setWindowIcon(*icon);
    }

    auto game = std::make_unique<GameApp>(data, blocks, *graphics, &*strip);
    const std::filesystem::path userDir = userFolder();
    auto flow = std::make_unique<PauseFlow>(*game, *menuArt, userDir);
    const Clock clock;
    WindowHost host(*game, *flow, presenter, *sound, userDir, windowed, clock);
    PlayLoop loop(input, *game, *flow, host);
    loop.applySettings(flow->settings());

    StepPacer pacer;
    FrameLimiter limiter(presenter.vsyncRequested(), presenter.refreshRate());
    double previous = clock.now();
    int frameIndex = 0;
    gfx::RgbaPicture shown;
    // A long load shows its progress.
    LoadScreen loading(presenter, *menuArt, *game);
    game->setReplayProgress(
        [&loading](std::size_t done, std::size_t total) { return loading.progress(done, total); });
    // What the game waits for, for whoever drives it by keys.
    PromptLog prompts;
    while (quitAfterFrames <= 0 || frameIndex < quitAfterFrames) {
        if (frameIndex == pressF1At) pushF1Press();
        ++frameIndex;

        loop.pollEvents();
        host.afterFrame();

        const double now = clock.now();
        loop.runSteps(pacer.advance(now - previous));
        prompts.update(playerPrompt(*game, flow->menuOpen()));
        prompts.energyBar(game->energyBarRising());
        sound->deliver(game->takeMusicRequests(), game->takeSoundRequests());

        composePicture(*game, *flow, shown);
        presenter.present(shown);
        previous = now;
        if (!loop.running()) break;
        sleepSeconds(limiter.afterPresent(clock.now()));
    }

    // The menu, the game, the controllers, then the sound (its device and the callbacks that read
    // the music end here), and only then the window.
    flow.reset();
    game.reset();
    input.closeControllers();
    sound.reset();
    return 0;
}

}  // namespace app
