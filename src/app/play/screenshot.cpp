/*
 * Picks screenshot folders and a time-stamped name, then writes the PNG into the first folder
 * where a free name can be written. screenshotFolders gives the candidates in order,
 * screenshotBaseName gives the name, and saveScreenshotPng tries both.
 */
#include "app/play/screenshot.h"

#include <system_error>

#include "base/replace_file.h"
#include "gfx/core/png.h"

namespace app {

std::vector<std::filesystem::path> screenshotFolders(const std::filesystem::path& userFolder,
                                                     const std::filesystem::path& programFolder) {
    std::vector<std::filesystem::path> folders;
    if (!userFolder.empty()) folders.push_back(userFolder / "screenshots");
    if (!programFolder.empty()) folders.push_back(programFolder / "screenshots");
    std::error_code error;
    const std::filesystem::path working = std::filesystem::current_path(error);
    // If the working directory cannot be found, the relative "screenshots" is used, resolved at
    // write time.
    folders.push_back(error ? std::filesystem::path("screenshots") : working / "screenshots");
    return folders;
}

std::string screenshotBaseName(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return std::string("wobbert_") + text;
}

std::filesystem::path saveScreenshotPng(const gfx::RgbaPicture& picture,
                                        const std::vector<std::filesystem::path>& folders,
                                        const std::string& baseName) {
    // Encoded once; the same bytes serve every candidate path.
    const std::optional<std::vector<std::uint8_t>> bytes = gfx::encodeRgbaPng(picture);
    if (!bytes) return {};
    for (const std::filesystem::path& folder : folders) {
        std::error_code error;
        // A creation error is ignored: a folder that cannot be made fails at replaceFile, and the
        // next folder is tried.
        std::filesystem::create_directories(folder, error);
        for (int n = 0; n <= 999; ++n) {
            const std::filesystem::path path =
                folder / (baseName + (n == 0 ? "" : "_" + std::to_string(n)) + ".png");
            // A taken name, or one whose existence cannot be checked, moves on to the next number.
            if (std::filesystem::exists(path, error) || error) continue;
            if (base::replaceFile(path, *bytes)) return path;
            // A failed write abandons this folder for the next rather than trying further numbers.
            break;
        }
    }
    return {};
}

}  // namespace app
