#include "app/play/load_screen.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "app/play/game_app.h"
#include "base/log.h"
#include "ui/menu_draw.h"
#include "video/presenter.h"

namespace app {

void drawLoadProgress(gfx::RgbaPicture& canvas, const ui::MenuArt& art, std::size_t done,
                      std::size_t total) {
    ui::dimRect(canvas, {0, 0, canvas.width, canvas.height});
    const ui::Rect content =
        ui::drawPageFrame(canvas, art, 280, 26, "LOADING", "REPLAYING THE SAVED GAME");
    const std::string line = "STEP " + std::to_string(done) + " OF " + std::to_string(total);
    ui::drawMenuText(canvas, art, ui::MenuFont::kBig,
                     content.x + (content.w - ui::menuTextWidth(ui::MenuFont::kBig, line)) / 2,
                     content.y + 1, line, art.colour("white"));
    const ui::Rect bar{content.x + 4, content.y + 14, content.w - 8, 9};
    ui::fillRect(canvas, bar, art.colour("row_edge"));
    const ui::Rect inside{bar.x + 1, bar.y + 1, bar.w - 2, bar.h - 2};
    ui::fillRect(canvas, inside, art.colour("navy"));
    const double part =
        total == 0 ? 0.0 : static_cast<double>(std::min(done, total)) / static_cast<double>(total);
    const auto filled = static_cast<int>(inside.w * part);
    ui::fillRect(canvas, {inside.x, inside.y, filled, inside.h}, art.colour("cyan"));
}

LoadScreen::LoadScreen(video::Presenter& presenter, const ui::MenuArt& art, const GameApp& game)
    : presenter_(presenter), art_(art), game_(game) {}

namespace {

double clockSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

bool LoadScreen::progress(std::size_t done, std::size_t total) {
    const double now = clockSeconds();
    if (done == 0) {
        start_ = now;
        nextShow_ = now + kDelay;
        shown_ = false;
        // Without the menu: a page of it would show through the load's own.
        game_.render(backdrop_);
        return true;
    }
    if (done >= total) {
        if (shown_) {
            base::logMessage(base::kInfo, "load: %zu steps replayed in %.1f s", total,
                             now - start_);
        }
        return true;
    }
    if (now < nextShow_) return true;
    if (!shown_) base::logMessage(base::kInfo, "load: replaying %zu steps", total);
    // The window system's events are answered; what is meant for the game stays queued for the
    // main loop, a close of the window included, which also stops the load. Mouse motion is
    // dropped, so that a long load cannot fill the queue with it.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_MOUSEMOTION);
    if (SDL_HasEvent(SDL_QUIT) == SDL_TRUE) return false;
    canvas_ = backdrop_;
    if (canvas_.width != ui::kMenuCanvasWidth || canvas_.height != ui::kMenuCanvasHeight) {
        canvas_.width = ui::kMenuCanvasWidth;
        canvas_.height = ui::kMenuCanvasHeight;
        canvas_.pixels.assign(static_cast<std::size_t>(canvas_.width) * canvas_.height,
                              0xFF000000u);
    }
    drawLoadProgress(canvas_, art_, done, total);
    presenter_.present(canvas_);
    const double after = clockSeconds();
    nextShow_ = after + std::max(kFrameTime, (after - now) * (1 - kShareOfTime) / kShareOfTime);
    shown_ = true;
    return true;
}

}  // namespace app
