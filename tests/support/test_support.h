#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// A fresh, empty folder removed again when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// A virtual X display of the test's own (Xvfb), so that synthetic keys and window queries cannot
// reach another test's window when the suite runs in parallel. `name()` is empty when Xvfb is
// missing or did not start.
class PrivateDisplay {
  public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    const std::string& name() const { return name_; }

  private:
    int pid_ = -1;
    std::string name_;
};

struct RunResult {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs a program with the arguments, in the folder, with extra environment variables set (an empty
// value removes the variable), and collects its output and exit code.
RunResult runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::filesystem::path& workingDir = {},
                     const std::map<std::string, std::string>& env = {});

// The klatterby program as built.
std::filesystem::path programPath();
std::filesystem::path sourceDir();
std::filesystem::path fixturesDir();

// Writes text to a file, creating the folders above it.
void writeText(const std::filesystem::path& path, const std::string& text);
std::string readTextFile(const std::filesystem::path& path);
// The same for raw bytes.
void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path);

// Everything the code under test logs while f runs.
template <typename F>
std::string capturedLog(F&& f) {
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
}

}  // namespace testing_support
