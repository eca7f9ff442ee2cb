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
