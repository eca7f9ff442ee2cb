#include "base/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

#include "base/asset_store.h"
#include "base/log.h"

namespace base {

namespace {

// The temporary name carries the process id, so two programs saving to one slot at once never
// write into the same temporary file.
std::filesystem::path temporaryPath(const std::filesystem::path& path) {
#ifdef _WIN32
    const long id = static_cast<long>(_getpid());
#else
    const long id = static_cast<long>(getpid());
#endif
    std::filesystem::path temporary = path;
    temporary += "." + std::to_string(id) + ".tmp";
    return temporary;
}

// Everything written reaches the disk before the rename makes it the target, so that even a power
// cut leaves the old file or the new one. (The folder itself is not flushed: should the rename be
// lost, the old file is still there whole.)
bool flushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    int result = 0;
    do {
        result = fsync(fileno(file));
    } while (result != 0 && errno == EINTR);
    return result == 0;
#endif
}

}  // namespace

bool replaceFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    // Only a regular file is ever replaced: renaming over a folder fails anyway, and renaming over
    // a device such as /dev/full would swap the device for a plain file instead of writing to it.
    std::error_code statusError;
    const std::filesystem::file_status status = std::filesystem::status(path, statusError);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        logMessage(kError, "cannot write %s", genericText(path).c_str());
        return false;
    }
    const std::filesystem::path folder = path.parent_path();
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    const std::filesystem::path temporary = temporaryPath(path);
    bool written = false;
#ifdef _WIN32
    std::FILE* file = _wfopen(temporary.c_str(), L"wb");
#else
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
#endif
    if (file != nullptr) {
        written = (size == 0 || std::fwrite(data, 1, size, file) == size) && flushToDisk(file);
        written = std::fclose(file) == 0 && written;
    }
    std::error_code error;
    if (written) {
        std::filesystem::rename(temporary, path, error);
        written = !error;
    }
    if (!written) {
        std::filesystem::remove(temporary, error);
        logMessage(kError, "cannot write %s", genericText(path).c_str());
        return false;
    }
    return true;
}

bool replaceFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    return replaceFile(path, bytes.data(), bytes.size());
}

bool replaceFile(const std::filesystem::path& path, const std::string& text) {
    return replaceFile(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace base
