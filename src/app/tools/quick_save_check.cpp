/*
 * Checks that a finished game's step log survives a save-file round trip and replays to the same
 * result: the log is written, read back and compared key for key, then replayed into a fresh
 * GameApp whose simulation state, indexed frame and rendered picture are compared with the
 * finished game's.
 */
#include "app/tools/quick_save_check.h"

#include <memory>

#include "base/log.h"

namespace app {

namespace {

// Only the fields listed here are compared; other parts of the state do not affect the verdict.
bool sameState(const sim::GameState& a, const sim::GameState& b) {
    return a.room == b.room && a.x == b.x && a.y == b.y && a.score == b.score &&
           a.energy == b.energy && a.lives == b.lives && a.rng == b.rng && a.flags == b.flags &&
           a.inventory == b.inventory;
}

const char* verdict(bool equal) {
    return equal ? "equal" : "DIFFERS";
}

}  // namespace

bool checkQuickSave(const GameApp& finished, const std::filesystem::path& outputDir,
                    const GameData& data, const sim::ScriptBlocks& blocks,
                    const gfx::GraphicsSet& graphics, const gfx::FilmStrip* strip) {
    SaveRecord save;
    save.keys = finished.stepLog();
    const std::filesystem::path path = outputDir / "quicksave_check.json";
    if (!writeSaveFile(path, save)) return false;
    const std::optional<SaveRecord> read = readSaveFile(path);
    // A failed read and a changed log give the same error, and no replay is attempted.
    if (!read || read->keys != save.keys) {
        base::logMessage(base::kError, "quick save: the file does not give back the keys");
        return false;
    }
    // A GameApp is large (frames, pages, the simulation's state), so it lives on the heap.
    const auto second = std::make_unique<GameApp>(data, blocks, graphics, strip);
    if (!second->replaySave(*read)) return false;

    // All three comparisons are made and logged before the result, so one log line shows every
    // mismatch at once.
    const bool state = sameState(finished.simulation().state(), second->simulation().state());
    const bool frame = finished.frame().pixels == second->frame().pixels;
    const gfx::RgbaPicture a = finished.render();
    const gfx::RgbaPicture b = second->render();
    const bool screen = a.width == b.width && a.height == b.height && a.pixels == b.pixels;
    base::logMessage(base::kInfo, "quick save check: %zu steps, state %s, frame %s, screen %s",
                     save.keys.size(), verdict(state), verdict(frame), verdict(screen));
    return state && frame && screen;
}

}  // namespace app
