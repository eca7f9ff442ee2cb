/*
 * Reads project files either from the pack built into the program or from disk, and writes them
 * back to disk. readFile picks the source by checking whether the path's generic text starts with
 * the embedded root. readText and readDiskText build on reading, and all the writeFile overloads
 * pass through replaceFile.
 */
#include "base/asset_store.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/embedded_pack.h"
#include "base/log.h"
#include "base/replace_file.h"

namespace base {

const PackEntry* findPackEntry(const char* relativePath) {
    // A linear scan that stops at the entry whose path is null, which ends the table.
    for (const PackEntry* entry = kEmbeddedPack; entry->path != nullptr; ++entry) {
        if (std::strcmp(entry->path, relativePath) == 0) return entry;
    }
    return nullptr;
}

std::string genericText(const std::filesystem::path& path) {
    const std::u8string utf8 = path.generic_u8string();
    std::string text(utf8.begin(), utf8.end());
    // generic_u8string leaves "\" alone where it is an ordinary filename character, so it is
    // replaced here as well.
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

std::filesystem::path pathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::optional<Bytes> readFile(const std::filesystem::path& path) {
    const std::string text = genericText(path);
    const std::string prefix = std::string(kEmbeddedRoot) + "/";
    // For "<embedded>/world/world.json" the pack is searched for "world/world.json", and the bytes
    // are copied out of the pack.
    if (text.compare(0, prefix.size(), prefix) == 0) {
        const PackEntry* entry = findPackEntry(text.c_str() + prefix.size());
        if (entry == nullptr) {
            logMessage(kError, "%s is not embedded", text.c_str());
            return std::nullopt;
        }
        return Bytes(entry->bytes, entry->bytes + entry->size);
    }
    std::error_code error;
    std::ifstream in;
    // A folder opens as a stream on some systems but has no bytes to give.
    if (!std::filesystem::is_directory(path, error)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        logMessage(kError, "cannot open %s", text.c_str());
        return std::nullopt;
    }
    // Reading stops at end of file; bad() tells a real read failure apart from that normal end.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        logMessage(kError, "cannot open %s", text.c_str());
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> readText(const std::filesystem::path& path) {
    std::optional<Bytes> bytes = readFile(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

DiskRead readDiskText(const std::filesystem::path& path, std::uintmax_t limit, std::string& text) {
    text.clear();
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return DiskRead::kCannotOpen;
    // The size is only a first check: when it cannot be found (error is set), the file is still
    // read and the limit is enforced while reading.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > limit) return DiskRead::kTooLarge;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return DiskRead::kCannotOpen;
    if (!error) text.reserve(static_cast<std::size_t>(size));
    // Read in pieces, so that a file that grows, or one without a size (a pipe), stops at the
    // limit.
    char piece[65536];
    while (in) {
        in.read(piece, sizeof piece);
        const auto got = static_cast<std::size_t>(in.gcount());
        // Checked before appending: with a limit of 100000, a first piece of 65536 bytes is kept,
        // and a second full piece would make 131072, so reading stops there and the text is
        // emptied.
        if (text.size() + got > limit) {
            text.clear();
            return DiskRead::kTooLarge;
        }
        text.append(piece, got);
    }
    if (in.bad()) {
        text.clear();
        return DiskRead::kCannotOpen;
    }
    return DiskRead::kRead;
}

// Through replaceFile: the target is either untouched or whole, never a part of a file.
bool writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    return replaceFile(path, data, size);
}

bool writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    return writeFile(path, bytes.data(), bytes.size());
}

bool writeFile(const std::filesystem::path& path, const std::string& text) {
    return writeFile(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace base
