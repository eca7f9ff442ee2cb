/*
 * Draws rooms and screens of the game world into indexed frames and saves selected rows of each
 * frame as indexed PNGs in the game's palette. renderRoom draws one room's tiles from row 40 and
 * keeps the 160 rows below it. renderGoldens writes every screen, then every room that has a
 * golden picture. renderScreens first loads the graphics set and builds a frame renderer, then
 * draws the title and end screens with their texts.
 */
#include "app/tools/picture_tools.h"

#include <cstdio>
#include <system_error>

#include "base/asset_store.h"
#include "base/log.h"
#include "gfx/core/palette.h"
#include "gfx/core/png.h"
#include "gfx/frame_renderer.h"
#include "gfx/graphics_set.h"
#include "gfx/screen.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// Rooms 75 and 76 have no golden picture of their own.
bool hasRoomGolden(std::size_t room) {
    return room != 75 && room != 76;
}

// Copies rows top through top + height − 1 of the frame and saves only those. Nothing here checks
// that the rows lie inside the frame, so callers must keep them within it.
bool writeFrameRows(const PictureSources& sources, const gfx::IndexedFrame& frame, int top,
                    int height, const fs::path& path) {
    const auto first = frame.pixels.begin() + top * gfx::kFrameWidth;
    const std::vector<std::uint8_t> rows(first, first + height * gfx::kFrameWidth);
    return gfx::saveIndexedPng(path, rows, gfx::kFrameWidth, height,
                               gfx::paletteRgbList(sources.palette));
}

// The name is at most 31 characters; snprintf cuts off anything longer. E.g. room_%02d.png with 7
// gives room_07.png, and with 123 gives room_123.png.
std::string numbered(const char* format, int n) {
    char name[32];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

}  // namespace

bool renderRoom(const PictureSources& sources, int room, const fs::path& path) {
    // The negative test comes first, so the cast to size_t never sees a negative value.
    if (room < 0 || static_cast<std::size_t>(room) >= sources.world.rooms.size()) {
        base::logMessage(base::kError, "no room %d", room);
        return false;
    }
    gfx::IndexedFrame frame;
    // The room is drawn starting at row 40, and writeFrameRows below crops from the same row 40,
    // so the saved rows hold exactly the room.
    gfx::drawRoomTiles(frame, sources.tiles, sources.world.rooms[static_cast<std::size_t>(room)],
                       40);
    return writeFrameRows(sources, frame, 40, 160, path);
}

bool renderGoldens(const PictureSources& sources, const fs::path& directory) {
    // The first picture that cannot be written ends the run: the rest would fail the same way.
    // The screens map is ordered by name; two screens on one room write one file, the later
    // one winning.
    for (const auto& [name, screen] : sources.world.screens) {
        gfx::IndexedFrame frame;
        gfx::drawScreenTiles(frame, sources.tiles, sources.world, name);
        if (!writeFrameRows(sources, frame, 0, gfx::kFrameHeight,
                            directory / numbered("screen_%02d.png", screen.room))) {
            return false;
        }
    }
    // Unlike renderScreens, this does not create the directory. The room indices here are always
    // in range, so renderRoom's own check never fails for them.
    for (std::size_t room = 0; room < sources.world.rooms.size(); ++room) {
        if (!hasRoomGolden(room)) continue;
        const int n = static_cast<int>(room);
        if (!renderRoom(sources, n, directory / numbered("room_%02d.png", n))) return false;
    }
    return true;
}

bool renderScreens(const PictureSources& sources, const fs::path& dataRoot,
                   const fs::path& directory) {
    // The graphics set is loaded before the folder is made, so a failed load returns false and
    // leaves no folder behind.
    std::optional<gfx::GraphicsSet> graphics =
        gfx::loadGraphicsSet(dataRoot, sources.tiles, sources.palette);
    if (!graphics) return false;
    gfx::FrameRenderer renderer(*graphics, sources.world);
    // A folder that cannot be made ends the tool with a message rather than an exception.
    std::error_code error;
    fs::create_directories(directory, error);
    if (error) {
        base::logMessage(base::kError, "cannot write %s: %s", base::genericText(directory).c_str(),
                         error.message().c_str());
        return false;
    }
    // The ending and game-over pictures draw the same end screen with different texts, and each
    // text also names its file.
    const std::pair<const char*, const char*> screens[] = {
        {"title", "title"}, {"end", "ending"}, {"end", "game_over"}};
    for (const auto& [screen, text] : screens) {
        gfx::IndexedFrame frame;
        gfx::drawScreen(renderer, frame, screen, text);
        if (!writeFrameRows(sources, frame, 0, gfx::kFrameHeight,
                            directory / (std::string(text) + ".png"))) {
            return false;
        }
    }
    return true;
}

}  // namespace app
