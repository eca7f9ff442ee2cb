#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace base {

// Writes the bytes to a temporary file in the target's folder, flushes them to the disk and renames
// the file over the target, so that a crash, a kill or a full disk in the middle leaves either the
// old file or the new one, never a part of one. Creates missing parent folders. On failure the
// target is untouched, the temporary file is removed and "cannot write %s" names the target.
bool replaceFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);
bool replaceFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
bool replaceFile(const std::filesystem::path& path, const std::string& text);

}  // namespace base
