/*
 * Implements the helpers the tests share: a uniquely named temporary folder removed with
 * everything in it, a private Xvfb display whose number is read back through a pipe, whole-file
 * reads and writes, and running a program in a child process with its output captured. runProgram
 * keeps the child's output in a TempDir of its own, so the scratch files disappear once the result
 * has been read. The three path functions return values fixed at build time through macros.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace testing_support {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device random;
    const fs::path base = fs::temp_directory_path();
    // Up to 100 random names are tried; create_directory returns false when the name already
    // exists, so a collision moves on to the next number instead of sharing another test's folder.
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = base / ("klatterby-test-" + std::to_string(random()));
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    fs::remove_all(path_, ignored);
}

PrivateDisplay::PrivateDisplay() {
    int fds[2];
    // On a failed pipe or fork the object keeps pid_ -1 and an empty name, which callers read as
    // no display.
    if (pipe(fds) != 0) return;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    // In the child, Xvfb's own output goes to /dev/null, and the pipe's write end stays open so
    // its descriptor number can be handed to -displayfd.
    if (pid == 0) {
        close(fds[0]);
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, 0);
            dup2(devNull, 1);
            dup2(devNull, 2);
        }
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        // _exit keeps a child whose exec failed from running the parent's atexit handlers or
        // flushing its copied stdio buffers.
        _exit(127);
    }
    // The parent's write end must be closed so that, once Xvfb exits or closes its end, read
    // returns 0 and the loop ends instead of waiting out the poll.
    close(fds[1]);
    pid_ = pid;
    // Xvfb writes the number it picked once it accepts connections.
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    // Each character may take up to 10 s. The loop stops at the newline, end of file or a timeout,
    // so "42\n" gives ":42" and an Xvfb that dies first leaves the name empty.
    while (poll(&ready, 1, 10000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
}

PrivateDisplay::~PrivateDisplay() {
    // With pid_ at -1, kill would signal every process the user may reach, so nothing is sent
    // unless a child was started.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

std::string readTextFile(const fs::path& path) {
    // A missing file leaves the stream unopened, and the result is an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeText(const fs::path& path, const std::string& text) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
}

RunResult runProgram(const fs::path& program, const std::vector<std::string>& args,
                     const fs::path& workingDir, const std::map<std::string, std::string>& env) {
    // Output goes to files instead of pipes, so a child that writes a lot cannot block on a full
    // pipe while the parent sits in waitpid.
    TempDir scratch;
    const fs::path outFile = scratch / "out";
    const fs::path errFile = scratch / "err";
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = open("/dev/null", O_RDONLY);
        // Any setup failure in the child ends it with 127, the same code as a failed exec, which
        // the parent then reports as the exit code.
        if (out < 0 || err < 0 || in < 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) _exit(127);
        for (const auto& [name, value] : env) {
            // An empty value unsets the variable rather than setting it empty, so a test can
            // remove one the run inherited.
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
        // storage keeps the strings alive and writable, because execv takes char* rather than
        // const char*. argv[0] is the program path itself.
        std::vector<std::string> storage;
        storage.push_back(program.string());
        storage.insert(storage.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& s : storage) argv.push_back(s.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    RunResult result;
    // A child ended by a signal is reported as 128 plus the signal number, so SIGTERM (15) gives
    // 143.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readTextFile(outFile);
    result.err = readTextFile(errFile);
    return result;
}

fs::path programPath() {
    return KLATTERBY_EXE;
}
fs::path sourceDir() {
    return KLATTERBY_SOURCE_DIR;
}
fs::path fixturesDir() {
    return KLATTERBY_FIXTURES;
}

}  // namespace testing_support
