/*
 * Finds the folder that holds the game's data by looking for assets/graphics/tiles.json: first in
 * the given option, then upward from the program's folder and the working folder, and last in the
 * embedded pack.
 */
#include "base/data_root.h"

#include <system_error>

#include "base/asset_store.h"
#include "base/embedded_pack.h"
#include "base/log.h"

namespace base {

namespace {

constexpr const char* kMarker = "assets/graphics/tiles.json";

bool holdsMarker(const std::filesystem::path& dir) {
    std::error_code error;
    // An error while checking, such as a folder that cannot be read, counts as no marker.
    return std::filesystem::exists(dir / "assets" / "graphics" / "tiles.json", error);
}

std::optional<std::filesystem::path> searchUpward(std::filesystem::path dir) {
    while (!dir.empty()) {
        if (holdsMarker(dir)) return dir;
        std::filesystem::path parent = dir.parent_path();
        // The root's parent is itself, so this test ends the climb at the top of the file system.
        if (samePath(parent, dir)) break;
        dir = parent;
    }
    return std::nullopt;
}

}  // namespace

bool samePath(const std::filesystem::path& a, const std::filesystem::path& b) {
    return std::filesystem::path(genericText(a)) == std::filesystem::path(genericText(b));
}

std::optional<std::filesystem::path> findDataRoot(const std::string& dataOption,
                                                  const std::filesystem::path& programDir) {
    if (!dataOption.empty()) {
        const std::filesystem::path dir = pathFromUtf8(dataOption);
        if (holdsMarker(dir)) return dir;
        logMessage(kError, "%s does not contain %s", dataOption.c_str(), kMarker);
        return std::nullopt;
    }
    if (auto root = searchUpward(programDir)) return root;
    std::error_code error;
    const std::filesystem::path cwd = std::filesystem::current_path(error);
    if (!error) {
        if (auto root = searchUpward(cwd)) return root;
    }
    // The pack is searched with the same relative path, so the embedded data must also carry the
    // marker.
    if (findPackEntry(kMarker) != nullptr) return std::filesystem::path(kEmbeddedRoot);
    logMessage(kError, "cannot find the project data (assets/, world/); pass --data <dir>");
    return std::nullopt;
}

}  // namespace base
