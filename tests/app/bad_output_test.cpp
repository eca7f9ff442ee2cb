// Every tool that writes a file, pointed at places it cannot write: each must say "cannot write"
// with the path and exit 1, leaving neither a part of a file nor a temporary one behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::fixturesDir;
using testing_support::programPath;
using testing_support::runProgram;
using testing_support::RunResult;
using testing_support::sourceDir;
using testing_support::TempDir;
using testing_support::writeText;

// The files left in the folder (recursively), so that a stray temporary file shows.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.push_back(fs::relative(entry.path(), folder).generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct Tool {
    const char* name;
    std::vector<std::string> args;  // "@" stands for the output path
};

std::vector<std::string> withOut(const Tool& tool, const std::string& out) {
    std::vector<std::string> args;
    for (const std::string& a : tool.args) args.push_back(a == "@" ? out : a);
    return args;
}

TEST(BadOutput, EveryToolRefusesAPlaceItCannotWrite) {
    const std::string data = (sourceDir() / "data").string();
    const std::string routes = (fixturesDir() / "routes").string();
    const Tool fileTools[] = {
        {"autopilot", {"--data", routes, "--autopilot", "a.route", "--out", "@"}},
        {"list-bubbles", {"--data", routes, "--list-bubbles", "@", "--start-steps", "s.steps"}},
        {"render-room", {"--data", data, "--render-room", "3", "--out", "@"}},
    };
    const Tool folderTools[] = {
        {"render-goldens", {"--data", data, "--render-goldens", "@"}},
        {"render-screens", {"--data", data, "--render-screens", "@"}},
    };
    // For a file: an existing folder, a device that is always full, a place no one may create a
    // file in (the tests run as root, so file modes would not stop them), and below a plain file.
    const char* badFiles[] = {"afolder", "/dev/full", "/proc/klatterby_out", "plain/out"};
    // For a folder: a plain file, /dev/full, /proc, and a folder whose first picture is a folder.
    const char* badFolders[] = {"plain", "/dev/full", "/proc/klatterby_out", "taken"};

    const auto check = [](const Tool& tool, const std::string& out) {
        TempDir tmp;
        writeText(tmp / "a.route", "fire\n");
        writeText(tmp / "s.steps", "# (10 steps)\n0-3 right\n");
        writeText(tmp / "plain", "keep\n");
        fs::create_directories(tmp / "afolder");
        fs::create_directories(tmp / "taken/room_00.png");
        fs::create_directories(tmp / "taken/title.png");
        const RunResult r = runProgram(programPath(), withOut(tool, out), tmp.path());
        EXPECT_EQ(r.exitCode, 1) << tool.name << " " << out << "\n" << r.out << r.err;
        EXPECT_NE(r.err.find("[error] cannot write " + out), std::string::npos)
            << tool.name << " " << out << "\n"
            << r.err;
        EXPECT_EQ(r.out.find("route complete"), std::string::npos) << r.out;
        EXPECT_EQ(r.err.find("bubbles ->"), std::string::npos) << r.err;
        // Pictures written before the failing one are whole; nothing half-made stays.
        for (const std::string& name : filesIn(tmp.path())) {
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << tool.name << " " << out;
        }
        EXPECT_TRUE(fs::is_directory(tmp / "afolder"));
        EXPECT_EQ(testing_support::readTextFile(tmp / "plain"), "keep\n");
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
    };
    for (const Tool& tool : fileTools) {
        for (const char* out : badFiles) check(tool, out);
    }
    for (const Tool& tool : folderTools) {
        for (const char* out : badFolders) {
            check(tool, out);
        }
    }
}

// A tool's output may be a device, a pipe or a link: the bytes go through it, and a link stays.
TEST(BadOutput, OutputsGoThroughDevicesPipesAndLinks) {
    const std::string data = (sourceDir() / "data").string();
    const std::string exe = programPath().string();
    struct Case {
        const char* name;
        std::string command;  // through the shell, so that the output can be a pipe
        std::string begins;   // what standard output begins with
        std::size_t files;    // left in the folder: only the input the command made
    };
    const Case cases[] = {
        {"a tune into a pipe",
         exe + " --data " + data + " --render-tune 1 --seconds 0.1 --out /dev/stdout | cat", "RIFF",
         0},
        {"a tune into a file through /dev/stdout",
         exe + " --data " + data + " --render-tune 1 --seconds 0.1 --out /dev/stdout", "RIFF", 0},
        {"a room into a pipe", exe + " --data " + data + " --render-room 3 --out /dev/stdout | cat",
         "\x89PNG", 0},
        {"a register log into a pipe",
         "printf 'c 0 2 0 1096\\nc 0 4 1\\nx 20\\n' > d.log && " + exe + " --data " + data +
             " --opl-replay d.log --out /dev/stdout | cat",
         "w ", 1},
        {"into nothing", exe + " --data " + data + " --render-room 3 --out /dev/null", "", 0},
    };
    for (const Case& c : cases) {
        TempDir tmp;
        const RunResult r = runProgram("/bin/sh", {"-c", c.command}, tmp.path());
        EXPECT_EQ(r.exitCode, 0) << c.name << "\n" << r.err;
        EXPECT_EQ(r.out.substr(0, c.begins.size()), c.begins) << c.name;
        EXPECT_EQ(filesIn(tmp.path()).size(), c.files) << c.name;
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    TempDir tmp;
    fs::create_directories(tmp / "real");
    fs::create_symlink("real/room.png", tmp / "room.png");
    const RunResult r = runProgram(
        programPath(), {"--data", data, "--render-room", "3", "--out", "room.png"}, tmp.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(tmp / "room.png"));
    EXPECT_EQ(testing_support::readTextFile(tmp / "real/room.png").substr(1, 3), "PNG");
    std::vector<std::string> real;
    for (const auto& entry : fs::directory_iterator(tmp / "real")) {
        real.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(real, std::vector<std::string>{"room.png"});
}

TEST(BadOutput, TheListingNeedsItsFolderAndTheOthersMakeTheirs) {
    TempDir tmp;
    writeText(tmp / "s.steps", "# (10 steps)\n0-3 right\n");
    writeText(tmp / "a.route", "fire\n");
    const std::string routes = (fixturesDir() / "routes").string();
    RunResult r = runProgram(
        programPath(),
        {"--data", routes, "--list-bubbles", "missing/b.json", "--start-steps", "s.steps"},
        tmp.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "[error] cannot write missing/b.json\n");
    EXPECT_FALSE(fs::exists(tmp / "missing"));

    r = runProgram(programPath(),
                   {"--data", routes, "--autopilot", "a.route", "--out", "made/out.steps"},
                   tmp.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(tmp / "made/out.steps"));
}

TEST(BadOutput, AFolderIsNoRouteScript) {
    TempDir tmp;
    fs::create_directories(tmp / "adir");
    const RunResult r = runProgram(programPath(),
                                   {"--data", (fixturesDir() / "routes").string(), "--autopilot",
                                    "adir", "--out", "out.steps"},
                                   tmp.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "[error] cannot read adir\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(tmp / "out.steps"));
}

}  // namespace
