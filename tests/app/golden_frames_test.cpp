// Whole presented pictures of a small fixture world drawn with the shipped art, compared with
// reference pictures in tests/golden/. When a change to the pictures is intended, regenerate the
// references with
//     KLATTERBY_UPDATE_GOLDENS=1 build/tests/test_app --gtest_filter='Frames/GoldenFrames.*'
// and look at the new files before committing them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "app/play/game_app.h"
#include "gfx/core/palette.h"
#include "gfx/core/png.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Each case's name picks its reference file, tests/golden/<name>.png, and names the instantiated
// test; drive brings a freshly built game to the moment being pictured.
struct Golden {
    const char* name;
    std::function<void(app::GameApp&)> drive;
};

// Feeds the same held input bits for n steps with escape never pressed, so each case is a fixed,
// repeatable input sequence.
void steps(app::GameApp& game, int n, std::uint8_t input) {
    for (int i = 0; i < n; ++i) game.step(input, false);
}

class GoldenFrames : public testing::TestWithParam<Golden> {};

// Every case builds its game from the shipped palette, tiles, graphics and film strip, with only
// the world taken from the fixture directory, then renders the whole presented picture after the
// drive.
TEST_P(GoldenFrames, MatchTheReferencePicture) {
    const fs::path root = testing_support::sourceDir() / "data";
    app::GameData data;
    data.palette = *gfx::loadPalette(root / "assets/palettes/vga.json");
    data.tiles = *gfx::loadTileSet(root / "assets/graphics");
    data.world = *world::loadWorld(testing_support::fixturesDir() / "golden/world.json");
    const sim::ScriptBlocks blocks = sim::loadScriptBlocks(data.world);
    const auto graphics = gfx::loadGraphicsSet(root);
    ASSERT_TRUE(graphics.has_value());
    const auto strip = gfx::loadFilmStrip(root, *graphics, data.world);
    ASSERT_TRUE(strip.has_value());
    app::GameApp game(data, blocks, *graphics, &*strip);
    GetParam().drive(game);
    const gfx::RgbaPicture picture = game.render();

    const fs::path reference =
        testing_support::sourceDir() / "tests/golden" / (std::string(GetParam().name) + ".png");
    // Only the exact value "1" rewrites the reference; the test then skips so the freshly written
    // file is not compared with itself.
    const char* update = std::getenv("KLATTERBY_UPDATE_GOLDENS");
    if (update != nullptr && std::string(update) == "1") {
        ASSERT_TRUE(gfx::saveRgbaPng(reference, picture));
        GTEST_SKIP() << "wrote " << reference;
    }
    const auto expected = gfx::loadRgbaPng(reference);
    ASSERT_TRUE(expected.has_value()) << "no reference picture " << reference;
    ASSERT_EQ(picture.width, expected->width);
    ASSERT_EQ(picture.height, expected->height);
    // Sizes are asserted equal first, so the indices stay in range; all differing pixels are
    // counted rather than stopping at the first, and whole 32-bit values are compared, alpha
    // included.
    std::size_t differing = 0;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        differing += picture.pixels[i] != expected->pixels[i];
    }
    EXPECT_EQ(differing, 0u) << "pixels differ from " << reference;
}

// Input 8 is the bit the right direction sets in the mapper tests, and 1 the up bit;
// walk_right_and_jump holds right for 30 steps, then right with up for 6.
INSTANTIATE_TEST_SUITE_P(
    Frames, GoldenFrames,
    testing::Values(Golden{"title", [](app::GameApp& game) { steps(game, 40, 0); }},
                    Golden{"room_start",
                           [](app::GameApp& game) {
                               game.newGame();
                               steps(game, 12, 0);
                           }},
                    Golden{"walk_right_and_jump",
                           [](app::GameApp& game) {
                               game.newGame();
                               steps(game, 30, 8);
                               steps(game, 6, 1 | 8);
                           }},
                    Golden{"next_room",
                           [](app::GameApp& game) {
                               game.newGame();
                               steps(game, 160, 8);
                           }}),
    [](const testing::TestParamInfo<Golden>& info) { return std::string(info.param.name); });

}  // namespace
