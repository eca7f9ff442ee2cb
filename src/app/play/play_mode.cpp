#include "app/play/play_mode.h"

#include <memory>
#include <optional>

#include "app/play/frame_limiter.h"
#include "app/play/game_app.h"
#include "app/play/input_mapper.h"
#include "app/play/play_audio.h"
#include "app/play/pointer_hider.h"
#include "app/play/sdl_session.h"
#include "app/play/step_pacer.h"
#include "base/log.h"
#include "gfx/core/png.h"
#include "gfx/film_strip.h"
#include "gfx/graphics_set.h"
#include "sim/script_blocks.h"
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

    SdlSession sdl(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    if (!sdl.ok()) return 1;
    // After the video subsystems, before the input: the audio device, the mixer and the music.
    PlayAudio sound(dataRoot);

    InputMapper input;
    input.openConnectedControllers();

    video::Presenter presenter;
    if (!presenter.createWindow("Klatterby", 1044, 720, false)) return 1;
    // Settings will decide fullscreen; "--windowed" keeps the window whatever they say.
    (void)windowed;
    if (std::optional<gfx::RgbaPicture> icon =
            gfx::loadRgbaPng(dataRoot / "assets" / "icon" / "icon_64.png")) {
        presenter.setWindowIcon(*icon);
    }

    auto game = std::make_unique<GameApp>(data, blocks, *graphics, &*strip);
    // Pause menu: the menu art, the pause flow and the settings are built and applied here.
    // Until the settings file is read, the CRT effect has its default setting: on. The filter
    // exists only on the OpenGL path; the 2-D renderer ignores the flag.
    presenter.setCrt(true);

    const Clock clock;
    StepPacer pacer;
    FrameLimiter limiter(presenter.vsyncRequested(), presenter.refreshRate());
    double previous = clock.now();
    PointerHider pointer;
    bool pointerShown = true;
    int frameIndex = 0;
    bool running = true;
    while (quitAfterFrames <= 0 || frameIndex < quitAfterFrames) {
        if (frameIndex == pressF1At) pushF1Press();
        ++frameIndex;

        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT) {
                running = false;
            } else if (isFullscreenToggle(event)) {
                if (presenter.toggleFullscreen()) pointer.forget();
            } else {
                if (event.type == SDL_MOUSEMOTION) pointer.moved(clock.now());
                // Hotkeys (quick save, quick load, screenshot, pause) act here once the pause
                // menu, saves and screenshots are in.
                input.handleEvent(event);
            }
        }
        // Pause menu: menu directions, changed settings and the window title are handled here.
        if (pointer.visible(clock.now()) != pointerShown) {
            pointerShown = !pointerShown;
            SDL_ShowCursor(pointerShown ? SDL_ENABLE : SDL_DISABLE);
        }

        const double now = clock.now();
        const int steps = pacer.advance(now - previous);
        for (int i = 0; i < steps && running; ++i) {
            int held = input.heldBits();
            const GameAppState state = game->state();
            if ((state == kScreen || state == kBubbleOpen) && input.controllerJumpHeld()) {
                held |= sim::kInputFire;
            }
            const bool escape = input.escapeHeld() && (!game->stopReason().empty() ||
                                                       state == kScreen || state == kFadeOut);
            if (!game->step(static_cast<std::uint8_t>(held), escape)) running = false;
        }
        sound.deliver(game->takeMusicRequests(), game->takeSoundRequests());

        presenter.present(game->render());
        previous = now;
        if (!running) break;
        sleepSeconds(limiter.afterPresent(clock.now()));
    }

    game.reset();
    input.closeControllers();
    return 0;
}

}  // namespace app
