#pragma once

#include <filesystem>

namespace app {

// The per-user folder for settings, saves and screenshots: SDL's preference path for organisation
// "Wobbert" and application "Klatterby" (SDL creates it). Empty when SDL cannot give one.
std::filesystem::path userFolder();

}  // namespace app
