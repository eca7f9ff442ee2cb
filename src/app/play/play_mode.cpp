#include "app/play/play_mode.h"

#include <memory>
#include <optional>

#include "app/play/frame_limiter.h"
#include "app/play/game_app.h"
#include "app/play/input_mapper.h"
#include "app/play/load_screen.h"
#include "app/play/pause_flow.h"
#include "app/play/play_audio.h"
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

// Every setting takes effect at once: window mode, CRT filter, volumes, music driver, bindings.
void applySettings(const Settings& settings, video::Presenter& presenter, PlayAudio& sound,
                   InputMapper& input, GameApp& game) {
    presenter.setFullscreen(settings.fullscreen);
    presenter.setCrt(settings.crt);
    sound.setVolumes(static_cast<float>(settings.soundVolume) / 10.0f,
                     static_cast<float>(settings.musicVolume) / 10.0f);
    sound.selectDriver(settings.audioMode == kAudioSpeaker ? audio::Music::kSpeaker
                                                           : audio::Music::kAdlib);
    input.setBindings(settings.keys, settings.buttons);
    game.setRewindEnabled(settings.rewind);
}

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

bool isKeyDown(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN && event.key.repeat == 0;
}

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
    {
        // "--windowed" keeps the window whatever the settings say, without changing them.
        Settings start = flow->settings();
        if (windowed) start.fullscreen = false;
        applySettings(start, presenter, *sound, input, *game);
    }
    int titleCountdown = 0;

    const Clock clock;
    StepPacer pacer;
    FrameLimiter limiter(presenter.vsyncRequested(), presenter.refreshRate());
    double previous = clock.now();
    PointerHider pointer;
    bool pointerShown = true;
    int frameIndex = 0;
    bool running = true;
    bool rewindKeyBefore = false;
    gfx::RgbaPicture shown;
    // A long load shows its progress.
    LoadScreen loading(presenter, *menuArt, *game);
    game->setReplayProgress(
        [&loading](std::size_t done, std::size_t total) { return loading.progress(done, total); });
    while (quitAfterFrames <= 0 || frameIndex < quitAfterFrames) {
        if (frameIndex == pressF1At) pushF1Press();
        ++frameIndex;

        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_MOUSEMOTION) pointer.moved(clock.now());
            if (event.type == SDL_QUIT) {
                running = false;
            } else if (isFullscreenToggle(event)) {
                if (presenter.toggleFullscreen()) pointer.forget();
                if (!windowed) flow->storeFullscreen(presenter.isFullscreen());
            } else if (!flow->menuOpen()) {
                const HotkeyAction action = input.handleEvent(event);
                if (action == kScreenshot) {
                    takeScreenshot(*game, *flow, presenter, userDir, titleCountdown);
                } else if (action != kHotkeyNone) {
                    flow->handleHotkey(action, game->render());
                }
            } else {
                // Still seen by the mapper, so controllers plugged in now are opened.
                input.handleEvent(event);
                if (flow->captureState() == kCaptureKey) {
                    if (isKeyDown(event)) flow->keyCaptured(event.key.keysym.scancode);
                } else if (flow->captureState() == kCaptureButton) {
                    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                        flow->buttonCaptured(event.cbutton.button);
                    } else if (isKeyDown(event) &&
                               event.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
                        flow->buttonCaptured(kCancelButton);
                    }
                } else if (isKeyDown(event) &&
                           event.key.keysym.scancode == input.keys()[kScreenshotAction]) {
                    takeScreenshot(*game, *flow, presenter, userDir, titleCountdown);
                } else {
                    flow->navigate(input.menuCommandFromEvent(event));
                }
            }
        }
        if (pointer.visible(clock.now()) != pointerShown) {
            pointerShown = !pointerShown;
            SDL_ShowCursor(pointerShown ? SDL_ENABLE : SDL_DISABLE);
        }
        if (flow->menuOpen()) flow->navigate(input.pollMenuDirection());
        if (flow->takeSettingsChanged()) {
            Settings settings = flow->settings();
            if (windowed) settings.fullscreen = presenter.isFullscreen();
            applySettings(settings, presenter, *sound, input, *game);
        }
        if (titleCountdown > 0 && --titleCountdown == 0) presenter.setWindowTitle(kWindowTitle);

        const double now = clock.now();
        // No simulation step runs behind the open menu.
        const int steps = pacer.advance(now - previous);
        // While the rewind key is held the game runs backwards at twice its rate, one picture a
        // frame; on the end screens the key starts the instant replay.
        const bool rewindKey = !flow->menuOpen() && input.rewindHeld();
        const bool rewinding = rewindKey && (game->canRewind() || game->rewinding());
        if (rewinding) {
            game->rewind(2 * static_cast<std::size_t>(steps));
        } else {
            game->endRewind();
            if (rewindKey && !rewindKeyBefore) game->startInstantReplay();
        }
        rewindKeyBefore = rewindKey;
        for (int i = 0; i < steps && running && !rewinding && !flow->menuOpen(); ++i) {
            int held = input.heldBits();
            const GameAppState state = game->state();
            if ((state == kScreen || state == kBubbleOpen) && input.controllerJumpHeld()) {
                held |= sim::kInputFire;
            }
            const bool escape = input.escapeHeld() && (!game->stopReason().empty() ||
                                                       state == kScreen || state == kFadeOut);
            if (!game->step(static_cast<std::uint8_t>(held), escape)) running = false;
        }
        sound->deliver(game->takeMusicRequests(), game->takeSoundRequests());

        composePicture(*game, *flow, shown);
        presenter.present(shown);
        previous = now;
        if (!running) break;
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
