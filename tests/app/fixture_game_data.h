/*
 * Loads the palette, tiles, fixture world, script blocks, graphics set and film strip once, so
 * that each test can build fresh games from the same parts. The loaders' results are dereferenced
 * without a check, so the shipped data and the named fixture must load. makeGame passes these
 * members to GameApp, including a pointer to the film strip, so the fixture is kept alive for as
 * long as its games are used.
 */
#pragma once

// What a GameApp is built from in the tests: the shipped pictures with a fixture world, which
// `adjust` may change before the scripts are read.
#include <functional>
#include <memory>
#include <optional>

#include "app/play/game_data.h"
#include "app/play/game_app.h"
#include "gfx/core/palette.h"
#include "gfx/core/tile_set.h"
#include "gfx/film_strip.h"
#include "gfx/graphics_set.h"
#include "sim/script_blocks.h"
#include "support/test_support.h"
#include "world/world.h"

struct FixtureGameData {
    explicit FixtureGameData(const char* worldFile = "sim/two_rooms_doors.json",
                             const std::function<void(world::World&)>& adjust = {}) {
        const auto root = testing_support::sourceDir() / "data";
        data.palette = *gfx::loadPalette(root / "assets/palettes/vga.json");
        data.tiles = *gfx::loadTileSet(root / "assets/graphics");
        data.world = *world::loadWorld(testing_support::fixturesDir() / worldFile);
        // This runs before loadScriptBlocks and loadFilmStrip, so both are built from the changed
        // world.
        if (adjust) adjust(data.world);
        blocks = sim::loadScriptBlocks(data.world);
        graphics = gfx::loadGraphicsSet(root);
        strip = gfx::loadFilmStrip(root, *graphics, data.world);
    }

    std::unique_ptr<app::GameApp> makeGame() const {
        return std::make_unique<app::GameApp>(data, blocks, *graphics, &*strip);
    }

    app::GameData data;
    sim::ScriptBlocks blocks;
    std::optional<gfx::GraphicsSet> graphics;
    std::optional<gfx::FilmStrip> strip;
};
