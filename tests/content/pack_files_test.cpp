// The pack built into the program holds exactly the files of the data set, by name, and each
// one has the bytes of the data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "base/embedded_pack.h"
#include "support/test_support.h"

namespace {

// Builds the expected pack paths, relative to the data folder: nine single files, ten menu assets,
// twenty energy sounds, twelve graphics files and a json and png pair for each of seven sprite
// sets, which makes the 65 the test asserts.
std::set<std::string> dataSetNames() {
    std::set<std::string> names = {
        "assets/UI/frame_transparent.png",
        "assets/UI/title_frame.png",
        "assets/audio/Wobbert_jump.wav",
        "assets/audio/adlib.dat",
        "assets/audio/beeper.dat",
        "assets/icon/icon_64.png",
        "assets/palettes/ega.json",
        "assets/palettes/vga.json",
        "world/world.json",
    };
    for (const char* n :
         {"menu.json", "font.png", "small_font.png", "panel.png", "stripe.png", "highlight.png",
          "slot.png", "slider.png", "latest.png", "empty_thumb.png"})
        names.insert(std::string("assets/UI/menu/") + n);
    for (int level = 1; level <= 20; ++level) {
        char name[64];
        // The %02d pads the level to two digits, so level 1 gives energy_01.wav and level 20 gives
        // energy_20.wav.
        std::snprintf(name, sizeof name, "assets/audio/energy/energy_%02d.wav", level);
        names.insert(name);
    }
    for (const char* n :
         {"tiles.json", "tiles.png", "draw_tables.json", "font.json", "font.png", "lifts.json",
          "lifts.png", "logo.json", "logo.png", "objects.json", "objects.png", "panel.png"})
        names.insert(std::string("assets/graphics/") + n);
    for (const char* s : {"balloon", "chandel", "frank", "glueon", "misc", "wobbert", "shades"}) {
        names.insert(std::string("assets/graphics/sprites/") + s + ".json");
        names.insert(std::string("assets/graphics/sprites/") + s + ".png");
    }
    return names;
}

TEST(EmbeddedPack, HoldsExactlyTheDataSetWithTheDataFoldersBytes) {
    const auto want = dataSetNames();
    // Checks the hand-built list itself, so a slip in it cannot quietly shrink what the pack is
    // compared with.
    ASSERT_EQ(want.size(), 65u);
    std::set<std::string> have;
    // The pack is an array that ends at the entry whose path is null; each entry is read back from
    // the same path under data, and a file that cannot be opened reads as empty.
    for (const base::PackEntry* e = base::kEmbeddedPack; e->path != nullptr; ++e) {
        have.insert(e->path);
        std::ifstream in(testing_support::sourceDir() / "data" / e->path, std::ios::binary);
        const std::string disk((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        // Comparing the size first keeps std::equal from reading past the entry's bytes; the
        // comparison is done as unsigned char because the file's chars may be signed.
        EXPECT_TRUE(
            e->size == disk.size() &&
            std::equal(disk.begin(), disk.end(), e->bytes,
                       [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; }))
            << e->path;
    }
    // Taking the difference both ways reports names the pack lacks and names it has beyond the
    // data set; only the first of each goes into the message.
    std::set<std::string> missing, extra;
    std::set_difference(want.begin(), want.end(), have.begin(), have.end(),
                        std::inserter(missing, missing.end()));
    std::set_difference(have.begin(), have.end(), want.begin(), want.end(),
                        std::inserter(extra, extra.end()));
    EXPECT_TRUE(missing.empty()) << "missing: " << (missing.empty() ? "" : *missing.begin());
    EXPECT_TRUE(extra.empty()) << "not in the data set: " << (extra.empty() ? "" : *extra.begin());
}

}  // namespace
