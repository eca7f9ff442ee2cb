#include "base/replace_file.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <optional>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include "base/asset_store.h"
#include "base/log.h"

namespace base {

namespace fs = std::filesystem;

namespace {

// A save or a settings file is written in well under a second; a temporary file nobody has
// written to for an hour belongs to a write that will never finish, whatever its number says (the
// number may be another process's by now).
constexpr auto kStaleAge = std::chrono::hours(1);
// As many links as the system itself follows before it gives up on a loop.
constexpr int kMaxLinks = 40;

long processId() {
#ifdef _WIN32
    return static_cast<long>(_getpid());
#else
    return static_cast<long>(getpid());
#endif
}

// The temporary name carries the process id, so two programs saving to one slot at once never
// write into the same temporary file, and a later run can tell a write in progress from a dead one.
fs::path temporaryPath(const fs::path& path) {
    fs::path temporary = path;
    temporary += "." + std::to_string(processId()) + ".tmp";
    return temporary;
}

std::FILE* openForWriting(const fs::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wb");
#else
    return std::fopen(path.c_str(), "wb");
#endif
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

// The path a chain of symbolic links ends at (the path itself when it is no link), whether or not
// anything is there; nothing for a loop or a link that cannot be read.
std::optional<fs::path> followLinks(const fs::path& path) {
    fs::path current = path;
    for (int i = 0; i <= kMaxLinks; ++i) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(current, error))) return current;
        const fs::path target = fs::read_symlink(current, error);
        if (error) return std::nullopt;
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return std::nullopt;
}

bool processAlive(long long id) {
    if (id <= 0) return false;
#ifdef _WIN32
    if (id > static_cast<long long>(ULONG_MAX)) return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) != 0 && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
#else
    if (id > INT_MAX) return false;
    // Signal 0 only asks whether the process is there; another user's process answers EPERM.
    return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
#endif
}

// The number in "PREFIXdigits.tmp", or nothing for any other name.
std::optional<long long> temporaryNumber(const std::u8string& name, const std::u8string& prefix) {
    const std::u8string suffix = u8".tmp";
    if (name.size() <= prefix.size() + suffix.size() ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return std::nullopt;
    }
    const std::size_t digits = name.size() - prefix.size() - suffix.size();
    if (digits > 18) return std::nullopt;
    long long number = 0;
    for (std::size_t i = prefix.size(); i < prefix.size() + digits; ++i) {
        if (name[i] < u8'0' || name[i] > u8'9') return std::nullopt;
        number = number * 10 + (name[i] - u8'0');
    }
    return number;
}

}  // namespace

OutputFile::OutputFile(const fs::path& target, Folders folders) {
    std::error_code error;
    const fs::file_type type = fs::status(target, error).type();
    const bool replaceable = type == fs::file_type::regular || type == fs::file_type::not_found ||
                             type == fs::file_type::none;
    std::optional<fs::path> resolved = replaceable ? followLinks(target) : std::nullopt;
    // A link that names no file of its own (a process's handle on a file that was deleted) can
    // only be written through.
    if (resolved && type == fs::file_type::regular && !fs::equivalent(*resolved, target, error)) {
        resolved.reset();
    }
    if (!replaceable || !resolved) {
        if (!replaceable || type == fs::file_type::regular) {
            target_ = target;
            file_ = openForWriting(target_);
        }
        good_ = file_ != nullptr;
        return;
    }
    target_ = *resolved;
    const fs::path folder = target_.parent_path();
    if (!folder.empty() && folders == kMakeFolders) fs::create_directories(folder, error);
    temporary_ = temporaryPath(target_);
    file_ = openForWriting(temporary_);
    good_ = file_ != nullptr;
}

OutputFile::~OutputFile() {
    abandon();
}

void OutputFile::abandon() {
    if (file_ == nullptr) return;
    std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) {
        std::error_code ignored;
        fs::remove(temporary_, ignored);
    }
}

void OutputFile::write(const void* data, std::size_t size) {
    if (!good_ || size == 0) return;
    good_ = std::fwrite(data, 1, size, file_) == size;
}

bool OutputFile::commit() {
    if (file_ == nullptr) return false;
    // A device or a pipe has nothing to flush to a disk; its writes are checked by the flush.
    bool written = good_ && (temporary_.empty() ? std::fflush(file_) == 0 : flushToDisk(file_));
#ifndef _WIN32
    // A device that refuses every write (as /dev/full does) says so only when it is written to,
    // and an empty output writes nothing: an empty write asks it. Pipes and files take one.
    if (written && temporary_.empty()) written = ::write(fileno(file_), "", 0) == 0;
#endif
    std::FILE* file = file_;
    file_ = nullptr;
    written = std::fclose(file) == 0 && written;
    if (temporary_.empty()) return written;
    std::error_code error;
    if (written) {
        fs::rename(temporary_, target_, error);
        written = !error;
    }
    if (!written) fs::remove(temporary_, error);
    return written;
}

bool replaceFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    OutputFile out(path);
    out.write(data, size);
    if (!out.commit()) {
        logMessage(kError, "cannot write %s", genericText(path).c_str());
        return false;
    }
    return true;
}

bool replaceFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    return replaceFile(path, bytes.data(), bytes.size());
}

bool replaceFile(const fs::path& path, const std::string& text) {
    return replaceFile(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

int sweepStaleTemporaries(const fs::path& target) {
    const std::optional<fs::path> resolved = followLinks(target);
    if (!resolved || resolved->filename().empty()) return 0;
    const fs::path folder =
        resolved->parent_path().empty() ? fs::path(".") : resolved->parent_path();
    const std::u8string prefix = resolved->filename().u8string() + u8".";
    const fs::file_time_type now = fs::file_time_type::clock::now();
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::optional<long long> number =
            temporaryNumber(it->path().filename().u8string(), prefix);
        // Only plain files: a link or a folder of that name is nothing this program left.
        std::error_code entryError;
        if (!number || !it->is_regular_file(entryError) || it->is_symlink(entryError)) continue;
        const fs::file_time_type written = it->last_write_time(entryError);
        const bool old = !entryError && now - written > kStaleAge;
        if ((old || !processAlive(*number)) && fs::remove(it->path(), entryError)) ++removed;
    }
    return removed;
}

}  // namespace base
