// The shipped pictures, loaded through the game's own loaders from the data folder and from the
// pack built into the program, with the counts and sizes the game relies on.
#include <gtest/gtest.h>

#include "gfx/core/palette.h"
#include "gfx/core/png.h"
#include "gfx/core/tile_set.h"
#include "gfx/film_strip.h"
#include "gfx/graphics_set.h"
#include "support/test_support.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;

// Each test runs twice, once per instantiation value, so the folder and the built-in pack must
// both give the same counts and sizes.
class ArtPack : public testing::TestWithParam<const char*> {
protected:
    // "data" gives the data folder under the source tree; any other value gives the path
    // "<embedded>", which the loaders are handed in place of a folder.
    fs::path root() const {
        const std::string which = GetParam();
        return which == "data" ? testing_support::sourceDir() / "data" : fs::path("<embedded>");
    }
};

TEST_P(ArtPack, GraphicsSetHasEveryCountAndSize) {
    const auto graphics = gfx::loadGraphicsSet(root());
    ASSERT_TRUE(graphics.has_value());
    // Counts checked with GE are lower bounds, so more tiles or objects pass; the exact values
    // below must match as given.
    EXPECT_GE(graphics->tiles.count, 1384);
    EXPECT_EQ(graphics->tiles.columns, 32);
    EXPECT_EQ(graphics->tiles.collisionTiles, 912);
    EXPECT_EQ(graphics->tiles.attributes.size(), 912u);
    EXPECT_EQ(graphics->panel.width, 320);
    EXPECT_EQ(graphics->panel.height, 40);
    EXPECT_EQ(graphics->objects.itemW, 16);
    EXPECT_EQ(graphics->objects.itemH, 16);
    EXPECT_GE(graphics->objects.count, 53);
    EXPECT_EQ(graphics->font.itemW, 8);
    EXPECT_EQ(graphics->font.itemH, 8);
    EXPECT_EQ(graphics->logo.itemW, 96);
    EXPECT_EQ(graphics->logo.itemH, 48);
    // Each sprite set is paired with its exact frame count, so adding or dropping a frame in any
    // one of them fails the test.
    const std::pair<const gfx::SpriteSet*, std::size_t> sprites[] = {
        {&graphics->wobbert, 66}, {&graphics->misc, 29},    {&graphics->frank, 2},
        {&graphics->shades, 11},  {&graphics->glueon, 17},  {&graphics->balloon, 9},
        {&graphics->chandel, 2},
    };
    for (const auto& [set, frames] : sprites) EXPECT_EQ(set->frames.size(), frames);
    EXPECT_EQ(graphics->tables.glueonFrames.size(), 20u);
    EXPECT_EQ(graphics->tables.shadesEntries.size(), 35u);
}

// The film strip needs both the graphics set and the world, so both must load before it is tried.
TEST_P(ArtPack, FilmStripIconAndPalettes) {
    const auto graphics = gfx::loadGraphicsSet(root());
    const auto world = world::loadWorld(root() / "world/world.json");
    ASSERT_TRUE(graphics && world);
    const auto strip = gfx::loadFilmStrip(root(), *graphics, *world);
    ASSERT_TRUE(strip.has_value());
    EXPECT_EQ(strip->frame.width, 348);
    EXPECT_EQ(strip->frame.height, 240);
    // The title frame is optional in the loader's result, so its presence is asserted before its
    // width is read.
    ASSERT_TRUE(strip->titleFrame.has_value());
    EXPECT_EQ(strip->titleFrame->width, 348);
    const auto icon = gfx::loadRgbaPng(root() / "assets/icon/icon_64.png");
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->width, 64);
    EXPECT_EQ(icon->height, 64);
    EXPECT_TRUE(gfx::loadPalette(root() / "assets/palettes/vga.json").has_value());
}

// The two values are the strings that root() compares against.
INSTANTIATE_TEST_SUITE_P(FolderAndPack, ArtPack, testing::Values("data", "embedded"));

}  // namespace
