#pragma once

#include <cstddef>

#include "gfx/core/picture.h"
#include "ui/menu_art.h"

namespace video {
class Presenter;
}

namespace app {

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
    static constexpr double kFrameTime = 1.0 / 30;  // between two pictures of the page

    // `backdrop` is the picture presented last, read when a load starts.
    LoadScreen(video::Presenter& presenter, const ui::MenuArt& art,
               const gfx::RgbaPicture& backdrop);
    void progress(std::size_t done, std::size_t total);

  private:
    video::Presenter& presenter_;
    const ui::MenuArt& art_;
    const gfx::RgbaPicture& backdrop_;
    gfx::RgbaPicture canvas_;
    double start_ = 0;
    double lastShown_ = 0;
    bool shown_ = false;
};

}  // namespace app
