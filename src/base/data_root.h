#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace base {

// The data root: the "--data" folder when given (it must hold assets/graphics/tiles.json), else
// the first folder holding that file found upward from the program's folder, then upward from the
// working folder, else "<embedded>" when the pack carries the file. Logs why when there is none.
std::optional<std::filesystem::path> findDataRoot(const std::string& dataOption,
                                                  const std::filesystem::path& programDir);

// Component-wise equality that treats "\" and "/" alike.
bool samePath(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace base
