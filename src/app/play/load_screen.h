#pragma once

#include <cstddef>

#include "gfx/core/picture.h"
#include "ui/menu_art.h"

namespace video {
class Presenter;
}

namespace app {

class GameApp;

// The page a long load shows over the darkened picture it started from: a title, how many of the
// save's steps are replayed, and a bar that fills as they are.
void drawLoadProgress(gfx::RgbaPicture& canvas, const ui::MenuArt& art, std::size_t done,
                      std::size_t total);

// Keeps the window alive while a save replays: a replay of the longest save takes many seconds,
// and a window that shows nothing and answers nothing for that long looks frozen. Fed by the
// GameApp's replay progress; a load shorter than kDelay shows nothing at all.
class LoadScreen {
  public:
    static constexpr double kDelay = 0.25;          // seconds before the page shows
    static constexpr double kFrameTime = 1.0 / 30;  // at least, between two pictures of the page
    // Presenting through the filter can cost as much as a second's replay on a slow machine, so
    // the page is shown no more often than keeps it under a tenth of the load's time.
    static constexpr double kShareOfTime = 0.1;

    // The page is drawn over the game's own picture as it was when the load began.
    LoadScreen(video::Presenter& presenter, const ui::MenuArt& art, const GameApp& game);
    // False once the window is being closed: a load that still takes half a minute would keep it.
    bool progress(std::size_t done, std::size_t total);

  private:
    video::Presenter& presenter_;
    const ui::MenuArt& art_;
    const GameApp& game_;
    gfx::RgbaPicture backdrop_;
    gfx::RgbaPicture canvas_;
    double start_ = 0;
    double nextShow_ = 0;
    bool shown_ = false;
};

}  // namespace app
