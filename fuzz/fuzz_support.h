// Scratch files for the fuzz targets: the loaders read paths, so each input is written out first.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fuzz_support {

// One folder per process, removed again when the process ends normally.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("klatterby-" + name + "-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& path, const std::uint8_t* data,
                      std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The input with every chunk's CRC made right, so that mutations reach past the CRC checks into
// the header, palette and pixel data.
inline std::vector<std::uint8_t> withFixedCrcs(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    std::size_t pos = 8;
    while (pos + 12 <= bytes.size()) {
        const std::size_t length = std::size_t{bytes[pos]} << 24 |
                                   std::size_t{bytes[pos + 1]} << 16 |
                                   std::size_t{bytes[pos + 2]} << 8 | bytes[pos + 3];
        if (length > bytes.size() - pos - 12) break;
        std::uint32_t crc = 0xFFFFFFFFu;
        for (std::size_t i = pos + 4; i < pos + 8 + length; ++i) {
            crc ^= bytes[i];
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        crc ^= 0xFFFFFFFFu;
        const std::size_t at = pos + 8 + length;
        for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
        pos = at + 4;
    }
    return bytes;
}

}  // namespace fuzz_support
