// The CRT filter against its processor reference: they agree with the program's constants, and
// the comparison notices when any one constant of the reference is wrong.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/tools/crt_test.h"
#include "gfx/core/png.h"
#include "support/test_support.h"
#include "app/tools/crt_reference.h"
#include "video/presenter.h"

namespace {

using video::CrtConstants;
using video::crtReference;

gfx::RgbaPicture flat(int width, int height, std::uint32_t colour) {
    return {width, height,
            std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, colour)};
}

TEST(CrtReference, CentreOfAFlatPictureByHand) {
    // Output centre of 3 x 3 over 4 x 4: no curvature, the sample on a texel edge (f = -0.5), so
    // Y = 0.25, YY = 0.0625, wA = 0.51875, wB = 0.85, m = 0.75, k = 1.2 x 0.3333 x 0.8.
    const double v = 102 / 255.0;
    const video::CrtColour c = crtReference(flat(4, 4, 0xFF666666u), 1, 1, 3, 3);
    const double k = 3 * v * 0.3333 * 0.8;
    const double weight = 0.51875 * 0.75 + (0.85 - 0.51875 * 0.75) * k;
    EXPECT_NEAR(c.r, v * weight, 1e-12);
    EXPECT_NEAR(c.g, v * weight, 1e-12);
    EXPECT_NEAR(c.b, v * weight, 1e-12);
}

TEST(CrtReference, CornersAreBlack) {
    const gfx::RgbaPicture white = flat(8, 8, 0xFFFFFFFFu);
    for (const auto& [x, y] : {std::pair{0, 0}, {99, 0}, {0, 59}, {99, 59}}) {
        const video::CrtColour c = crtReference(white, x, y, 100, 60);
        EXPECT_EQ(c.r + c.g + c.b, 0.0) << x << "," << y;
    }
    const video::CrtColour centre = crtReference(white, 50, 30, 100, 60);
    EXPECT_GT(centre.r, 0.5);
}

// SDL's offscreen driver (OpenGL through EGL, no X) for the length of a test.
class OffscreenGl : public testing::Test {
  protected:
    void SetUp() override {
        const char* before = std::getenv("SDL_VIDEODRIVER");
        if (before != nullptr) saved_ = before;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        presenter_.emplace();
        ASSERT_TRUE(presenter_->createWindow("crt test", 64, 64, true));
        if (!presenter_->usesOpenGl()) GTEST_SKIP() << "no OpenGL 3.2 on this machine";
    }
    void TearDown() override {
        presenter_.reset();
        SDL_Quit();
        if (saved_) {
            setenv("SDL_VIDEODRIVER", saved_->c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
    }

    gfx::RgbaPicture gpuCrt(const gfx::RgbaPicture& source, int width, int height) {
        auto pixels = presenter_->renderOffscreen(source.pixels.data(), source.width, source.height,
                                                  width, height, true);
        EXPECT_TRUE(pixels.has_value());
        return {width, height, pixels ? std::move(*pixels) : std::vector<std::uint32_t>()};
    }

    std::optional<video::Presenter> presenter_;
    std::optional<std::string> saved_;
};

TEST_F(OffscreenGl, EveryConstantOfTheReferenceIsChecked) {
    const auto source = gfx::loadRgbaPng(testing_support::fixturesDir() / "video/first_room.png");
    ASSERT_TRUE(source.has_value());
    // Not a whole multiple, so sample positions fall everywhere inside the texels.
    const gfx::RgbaPicture gpu = gpuCrt(*source, 1000, 690);
    ASSERT_EQ(gpu.pixels.size(), 1000u * 690u);

    const app::CrtComparison right = app::compareWithReference(*source, gpu);
    EXPECT_TRUE(right.passes()) << right.pixelsOverTwo << " pixels over 2/255";
    EXPECT_LE(right.maxDifference, 3);

    // Each constant about a tenth off. The horizontal blur moves samples by a fraction of a texel
    // and the corner blackens a small area, so the comparison sees them only when further off.
    struct Wrong {
        const char* name;
        void (*change)(CrtConstants&);
    };
    const Wrong wrong[] = {
        {"CURVE", [](CrtConstants& c) { c.curve = 0.0165f; }},
        {"BLURSCALEX", [](CrtConstants& c) { c.blurScaleX = 0.45; }},
        {"LOWLUMSCAN", [](CrtConstants& c) { c.lowLumScan = 6.6; }},
        {"HILUMSCAN", [](CrtConstants& c) { c.hiLumScan = 8.8; }},
        {"BRIGHTBOOST", [](CrtConstants& c) { c.brightBoost = 1.375; }},
        {"MASK_DARK", [](CrtConstants& c) { c.maskDark = 0.275; }},
        {"MASK_FADE", [](CrtConstants& c) { c.maskFade = 0.88; }},
        {"CORNER", [](CrtConstants& c) { c.corner = 1.2; }},
    };
    for (const Wrong& w : wrong) {
        CrtConstants constants;
        w.change(constants);
        const app::CrtComparison comparison = app::compareWithReference(*source, gpu, constants);
        EXPECT_FALSE(comparison.passes())
            << w.name << ": only " << comparison.pixelsOverTwo << " pixels over 2/255";
    }
}

}  // namespace
