// A program killed while it saves never leaves a broken save: the slot holds the old save or the
// new one, whole, and so does the picture beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "app/play/save_file.h"
#include "gfx/core/png.h"
#include "support/test_support.h"

namespace {

app::SaveRecord randomSave(std::mt19937& rng, std::size_t steps) {
    app::SaveRecord save;
    for (std::size_t i = 0; i < steps; ++i) save.keys.push_back(static_cast<std::uint8_t>(rng()));
    save.savedAt = static_cast<std::int64_t>(rng());
    save.check.room = static_cast<std::int32_t>(rng() % 77);
    return save;
}

gfx::RgbaPicture picture(std::uint32_t colour) {
    gfx::RgbaPicture p;
    p.width = 24;
    p.height = 12;
    p.pixels.assign(24 * 12, colour);
    return p;
}

TEST(SaveKill, KilledWhileSavingTheSlotHoldsTheOldOrTheNewSave) {
    testing_support::TempDir tmp;
    const auto path = tmp / "saves/slot_1.json";
    const auto thumb = app::thumbnailPath(path);
    std::mt19937 rng(18);
    // Two saves of different lengths, so that any mix or cut of them shows.
    const app::SaveRecord a = randomSave(rng, 1500);
    const app::SaveRecord b = randomSave(rng, 1000);
    const gfx::RgbaPicture pictureA = picture(0xFF0000FF);
    const gfx::RgbaPicture pictureB = picture(0xFFFF0000);
    const std::string textA = app::formatSave(a);
    const std::string textB = app::formatSave(b);
    const std::vector<std::uint8_t> pngA = *gfx::encodeRgbaPng(pictureA);
    const std::vector<std::uint8_t> pngB = *gfx::encodeRgbaPng(pictureB);

    // How long one save takes here, so that the kills fall anywhere within the first two.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app::writeSaveFiles(path, a, pictureA));
    const auto perSave = (std::chrono::steady_clock::now() - start) / 3;
    const long spanMicros = std::max<long>(
        200, std::chrono::duration_cast<std::chrono::microseconds>(perSave).count() * 2);

    int sawA = 0;
    int sawB = 0;
    constexpr int kKills = 200;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                app::writeSaveFiles(path, b, pictureB);
                app::writeSaveFiles(path, a, pictureA);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % spanMicros));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        const std::string text = testing_support::readTextFile(path);
        ASSERT_TRUE(text == textA || text == textB)
            << "kill " << kill << ": a save of " << text.size() << " bytes";
        (text == textA ? sawA : sawB) += 1;
        const std::string png = testing_support::readTextFile(thumb);
        ASSERT_TRUE(png == std::string(pngA.begin(), pngA.end()) ||
                    png == std::string(pngB.begin(), pngB.end()))
            << "kill " << kill << ": a picture of " << png.size() << " bytes";
        ASSERT_TRUE(app::readSaveFile(path));
    }
    // The kills fell both before and after the renames.
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
    // What the killed writes left is gone after the next save.
    ASSERT_TRUE(app::writeSaveFiles(path, a, pictureA));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"slot_1.json", "slot_1.png"}));
}

}  // namespace
