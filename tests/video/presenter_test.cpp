/*
 * Tests the pure scaling arithmetic, which is where a w x h picture lands in a W x H output and
 * which path a scale factor picks, and then the Presenter through SDL's dummy and offscreen video
 * drivers. On the dummy driver the Presenter must work without OpenGL. The offscreen driver
 * compares exact pixels and is skipped when OpenGL 3.2 cannot be had.
 */
#include "video/presenter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "video/scaling.h"

namespace {

using video::chooseScaleMode;
using video::fitPicture;
using video::ScaleMode;

TEST(Scaling, OutputRectangles) {
    struct Case {
        int W, H, w, h;
        int x, y, ow, oh;
    };
    // Take 1920 x 1080 with 348 x 240: the scale is 1080 / 240 = 4.5, so the width is 348 * 4.5 =
    // 1566 and x = (1920 - 1566) / 2 = 177.
    const Case cases[] = {
        {1044, 720, 348, 240, 0, 0, 1044, 720},
        {1920, 1080, 348, 240, 177, 0, 1566, 1080},
        {960, 600, 320, 200, 0, 0, 960, 600},
        {300, 200, 348, 240, 5, 0, 290, 200},  // s < 1: height decides
        {1044, 1, 348, 240, 521, 0, 1, 1},     // never smaller than 1 x 1
    };
    for (const Case& c : cases) {
        const video::OutputRect r = fitPicture(c.W, c.H, c.w, c.h);
        EXPECT_EQ(r.x, c.x) << c.W << "x" << c.H;
        EXPECT_EQ(r.y, c.y) << c.W << "x" << c.H;
        EXPECT_EQ(r.width, c.ow) << c.W << "x" << c.H;
        EXPECT_EQ(r.height, c.oh) << c.W << "x" << c.H;
    }
}

TEST(Scaling, RendererPathChoosesIntegerLinearOrPrescaled) {
    EXPECT_EQ(chooseScaleMode(3.0, true).mode, ScaleMode::Integer);
    // A factor within a small tolerance of a whole number still counts as Integer.
    EXPECT_EQ(chooseScaleMode(3.0000005, true).mode, ScaleMode::Integer);
    EXPECT_EQ(chooseScaleMode(0.83, true).mode, ScaleMode::Linear);
    // For 4.5 with the flag set, the prescale factor must be 5, the next whole number above it;
    // with the flag false the same factor falls back to Linear.
    const video::ScaleChoice prescaled = chooseScaleMode(4.5, true);
    EXPECT_EQ(prescaled.mode, ScaleMode::Prescaled);
    EXPECT_EQ(prescaled.prescaleFactor, 5);
    EXPECT_EQ(chooseScaleMode(4.5, false).mode, ScaleMode::Linear);
}

// Opens SDL's video with one driver for the length of a test.
class WithDriver {
  public:
    explicit WithDriver(const char* driver) {
        // The driver is chosen through the environment before SDL_Init reads it; overwriting it
        // replaces any value the run inherited.
        setenv("SDL_VIDEODRIVER", driver, 1);
        ok_ = SDL_Init(SDL_INIT_VIDEO) == 0;
    }
    ~WithDriver() { SDL_Quit(); }
    bool ok() const { return ok_; }

  private:
    bool ok_ = false;
};

std::vector<std::uint32_t> checker2x2() {
    return {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
}

TEST(Presenter, RendererPathWhereOpenGlIsMissing) {
    WithDriver sdl("dummy");
    ASSERT_TRUE(sdl.ok()) << SDL_GetError();
    video::Presenter presenter;
    ASSERT_TRUE(presenter.createWindow("Klatterby", 1044, 720, false));
    EXPECT_FALSE(presenter.usesOpenGl());
    const auto pixels = checker2x2();
    // Several frames are presented, then fullscreen is switched on and another frame presented; on
    // the dummy driver these calls only have to return.
    for (int i = 0; i < 3; ++i) presenter.present(pixels.data(), 2, 2);
    presenter.setFullscreen(true);
    presenter.present(pixels.data(), 2, 2);
    // Without OpenGL, offscreen rendering returns no pixels.
    EXPECT_FALSE(presenter.renderOffscreen(pixels.data(), 2, 2, 6, 6, false).has_value());
}

TEST(Presenter, SharpProgramGivesFlatBlocksAtWholeScales) {
    WithDriver sdl("offscreen");
    ASSERT_TRUE(sdl.ok()) << SDL_GetError();
    video::Presenter presenter;
    ASSERT_TRUE(presenter.createWindow("crt test", 64, 64, true));
    if (!presenter.usesOpenGl()) GTEST_SKIP() << "no OpenGL 3.2 on this machine";
    const auto pixels = checker2x2();
    auto out = presenter.renderOffscreen(pixels.data(), 2, 2, 6, 6, false);
    ASSERT_TRUE(out.has_value());
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // At 6 x 6 from 2 x 2, each source pixel must fill an exact 3 x 3 block: output (4, 1)
            // comes from source (1, 0), green.
            EXPECT_EQ((*out)[y * 6 + x], pixels[(y / 3) * 2 + x / 3]) << x << "," << y;
        }
    }
    // The CRT program runs too, and blackens the far corner.
    auto crt = presenter.renderOffscreen(pixels.data(), 2, 2, 64, 64, true);
    ASSERT_TRUE(crt.has_value());
    EXPECT_EQ((*crt)[64 * 64 - 1], 0xFF000000u);
}

}  // namespace
