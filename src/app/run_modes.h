#pragma once

#include <filesystem>

#include "app/options.h"

namespace app {

// Locates the data, loads what the chosen mode needs and runs exactly one mode (first match of the
// dispatch order wins). Returns the process exit code.
int runModes(const Options& options, const std::filesystem::path& programDir);

}  // namespace app
