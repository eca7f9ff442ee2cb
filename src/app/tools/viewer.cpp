/*
 * Runs a picture browser with no game logic: it loads the graphics, opens a window, then each
 * frame drains the SDL events, draws either a full screen or one room's tiles into an indexed
 * frame, converts that through the palette and presents it, paced by the frame limiter. The arrow
 * keys step through the rooms in a cycle and clear any full screen; Home and End pick the title
 * and ending screens. The loop ends on a quit event, on Escape, or after quitAfterFrames frames
 * when that is positive.
 */
#include "app/tools/viewer.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/play/frame_limiter.h"
#include "app/play/sdl_session.h"
#include "gfx/core/palette.h"
#include "gfx/frame_renderer.h"
#include "gfx/graphics_set.h"
#include "gfx/screen.h"
#include "video/presenter.h"

namespace app {

namespace {

// The text list shown with each full screen in the game.
std::string screenText(const std::string& screen) {
    // Every name but "title" gets the ending text, so the End key's "end" maps to "ending".
    return screen == "title" ? "title" : "ending";
}

}  // namespace

int runViewer(const GameData& data, const std::filesystem::path& dataRoot, int quitAfterFrames) {
    // The full screens carry the logo and the font, so the viewer needs the pictures too.
    std::optional<gfx::GraphicsSet> graphics =
        gfx::loadGraphicsSet(dataRoot, data.tiles, data.palette);
    if (!graphics) return 1;
    SdlSession sdl(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!sdl.ok()) return 1;
    video::Presenter presenter;
    if (!presenter.createWindow("Klatterby", 960, 600, false)) return 1;
    const gfx::FrameRenderer renderer(*graphics, data.world);

    // Rooms 0 to N - 3: the last two records are the backdrops of the full screens.
    const int roomCount = static_cast<int>(data.world.rooms.size());
    // Kept at least 1 so the modulo steps below never divide by zero; with 10 room records, cycle
    // is 8 and the first room shown is 2, with 2 or fewer, cycle is 1 and the room is 0.
    const int cycle = std::max(1, roomCount - 2);
    int room = std::min(2, cycle - 1);
    std::string screen;
    const Clock clock;
    FrameLimiter limiter(presenter.vsyncRequested(), presenter.refreshRate());
    bool running = true;
    // A quitAfterFrames of 0 or less runs until the user quits.
    for (int frameIndex = 0; running && (quitAfterFrames <= 0 || frameIndex < quitAfterFrames);
         ++frameIndex) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT) {
                running = false;
            } else if (isFullscreenToggle(event)) {
                presenter.toggleFullscreen();
            } else if (event.type == SDL_KEYDOWN) {
                switch (event.key.keysym.sym) {
                    case SDLK_ESCAPE:
                        running = false;
                        break;
                    case SDLK_HOME:
                        screen = "title";
                        break;
                    case SDLK_END:
                        screen = "end";
                        break;
                    case SDLK_RIGHT:
                        room = (room + 1) % cycle;
                        screen.clear();
                        break;
                    case SDLK_LEFT:
                        // Adding cycle before the modulo keeps the result non-negative: from room
                        // 0 with cycle 8, (0 - 1 + 8) % 8 is 7.
                        room = (room - 1 + cycle) % cycle;
                        screen.clear();
                        break;
                    default:
                        break;
                }
            }
        }
        // Value-initialised anew each frame, so nothing of the previous picture carries over.
        gfx::IndexedFrame frame{};
        // A screen name the world lacks falls through to the room; with no rooms at all, room 0
        // fails the bound check and the frame is presented as initialised.
        if (!screen.empty() && data.world.screens.count(screen) != 0) {
            gfx::drawScreen(renderer, frame, screen, screenText(screen));
        } else if (room < roomCount) {
            gfx::drawRoomTiles(frame, data.tiles, data.world.rooms[static_cast<std::size_t>(room)],
                               40);
        }
        presenter.present(gfx::frameToRgba(frame, data.palette));
        sleepSeconds(limiter.afterPresent(clock.now()));
    }
    return 0;
}

}  // namespace app
