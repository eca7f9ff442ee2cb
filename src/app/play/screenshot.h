#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/core/picture.h"

namespace app {

// Where screenshots go, first usable first: the per-user folder's "screenshots", then the program
// folder's, then the working directory's. Empty folders are left out.
std::vector<std::filesystem::path> screenshotFolders(const std::filesystem::path& userFolder,
                                                     const std::filesystem::path& programFolder);

// "wobbert_" + the local time as "%Y-%m-%d_%H-%M-%S".
std::string screenshotBaseName(std::time_t time);

// Writes the picture as a 32-bit PNG into the first folder that takes it, as base + ".png" or, when
// that exists, base + "_" + n + ".png" for the first free n of 1 to 999. The file appears complete
// or not at all. Returns the path written, or empty.
std::filesystem::path saveScreenshotPng(const gfx::RgbaPicture& picture,
                                        const std::vector<std::filesystem::path>& folders,
                                        const std::string& baseName);

}  // namespace app
