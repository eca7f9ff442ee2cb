#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

using Bytes = std::vector<std::uint8_t>;

// The pseudo data root that stands for the pack carried in the program.
inline constexpr const char* kEmbeddedRoot = "<embedded>";

// The path as UTF-8 with every "\" turned into "/".
std::string genericText(const std::filesystem::path& path);

// The path named by UTF-8 text, such as a command-line argument. (A path made straight from a
// std::string reads it in the system's narrow code page, which on Windows is not UTF-8.)
std::filesystem::path pathFromUtf8(std::string_view text);

// The whole file, from the embedded pack when the path starts with "<embedded>/", else from disk.
// Logs "cannot open %s" or "%s is not embedded" and returns nothing on failure.
std::optional<Bytes> readFile(const std::filesystem::path& path);

// readFile with the bytes taken as they are (no decoding, no line-ending conversion).
std::optional<std::string> readText(const std::filesystem::path& path);

enum class DiskRead { kRead, kCannotOpen, kTooLarge };

// A file on disk read whole into `text` without a message of its own, for a caller that reports a
// failure in its own words. One larger than `limit` bytes is refused without being read whole.
DiskRead readDiskText(const std::filesystem::path& path, std::uintmax_t limit, std::string& text);

// Always to disk; creates missing parent folders. Logs "cannot write %s" when it cannot open.
bool writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);
bool writeFile(const std::filesystem::path& path, const Bytes& bytes);
bool writeFile(const std::filesystem::path& path, const std::string& text);

}  // namespace base
