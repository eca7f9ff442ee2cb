#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace base {

// A file written piece by piece that takes the target's place only when it is complete.
//
// A regular target (or none yet) is written to a temporary file beside it, flushed to the disk and
// renamed over it, so that a crash, a kill or a full disk in the middle leaves either the old file
// or the new one, never a part of one. A symbolic link is followed: the file it names is replaced
// and the link stays. Anything else that is there (a device such as /dev/stdout, a pipe) cannot be
// replaced by a rename and is written directly, every write checked. Missing parent folders are
// created unless the caller asks for the folder to be there already. Nothing here logs: the callers
// name the file in their own words.
class OutputFile {
  public:
    enum Folders { kMakeFolders, kFolderMustExist };
    explicit OutputFile(const std::filesystem::path& target, Folders folders = kMakeFolders);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Without a commit the temporary file is removed and the target keeps its old content.
    ~OutputFile();

    bool isOpen() const { return file_ != nullptr; }
    // Once a write failed, every later one and the commit fail too.
    void write(const void* data, std::size_t size);
    // Flushes, closes and moves the file into place; false when anything failed.
    bool commit();

  private:
    void abandon();

    std::filesystem::path target_;     // where the bytes end up: the link's file for a link
    std::filesystem::path temporary_;  // empty when the target is written directly
    std::FILE* file_ = nullptr;
    bool good_ = false;
};

// The whole of the bytes through an OutputFile. On failure the target is untouched (unless it is a
// device or pipe, which cannot be untouched), the temporary file is removed and "cannot write %s"
// names the target.
bool replaceFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);
bool replaceFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
bool replaceFile(const std::filesystem::path& path, const std::string& text);

// Removes what earlier runs left of their writes to the target: files named as an OutputFile names
// its temporary file for it ("NAME.PID.tmp" beside it) whose process is gone, or that nobody has
// written to for an hour (the number may have come to another process since). A write of a second
// running copy is left alone. Returns the number of files removed.
int sweepStaleTemporaries(const std::filesystem::path& target);

}  // namespace base
