// Writing a file whole: regular files are replaced by a rename, links are written through, devices
// and pipes are written directly, every failure is reported once, and what killed writes left is
// swept without touching a write in progress or anything of another name.
#include "base/replace_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "base/asset_store.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readTextFile;
using testing_support::TempDir;
using testing_support::writeText;

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool replaceQuietly(const fs::path& path, const std::string& text, std::string* log = nullptr) {
    testing::internal::CaptureStderr();
    const bool written = base::replaceFile(path, text);
    const std::string captured = testing::internal::GetCapturedStderr();
    if (log != nullptr) *log = captured;
    return written;
}

TEST(ReplaceFile, WhereTheBytesGo) {
    TempDir tmp;
    writeText(tmp / "old.txt", "old");
    writeText(tmp / "real/kept.txt", "old");
    fs::create_symlink(tmp / "real/kept.txt", tmp / "absolute-link");
    fs::create_symlink("real/kept.txt", tmp / "relative-link");
    fs::create_symlink("relative-link", tmp / "link-to-link");
    fs::create_symlink("real/made.txt", tmp / "dangling-link");
    struct Case {
        const char* name;
        fs::path target;
        fs::path holder;  // the file that must hold the text afterwards
    };
    const Case cases[] = {
        {"a new file in new folders", tmp / "a/b/new.txt", tmp / "a/b/new.txt"},
        {"an old file", tmp / "old.txt", tmp / "old.txt"},
        {"an absolute link", tmp / "absolute-link", tmp / "real/kept.txt"},
        {"a relative link", tmp / "relative-link", tmp / "real/kept.txt"},
        {"a link to a link", tmp / "link-to-link", tmp / "real/kept.txt"},
        {"a link to nothing yet", tmp / "dangling-link", tmp / "real/made.txt"},
    };
    for (const Case& c : cases) {
        std::string log;
        ASSERT_TRUE(replaceQuietly(c.target, c.name, &log)) << c.name << ": " << log;
        EXPECT_EQ(log, "") << c.name;
        EXPECT_EQ(readTextFile(c.holder), c.name) << c.name;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.holder))) << c.name;
    }
    // The links are still links, and no temporary file is left anywhere.
    for (const char* link : {"absolute-link", "relative-link", "link-to-link", "dangling-link"}) {
        EXPECT_TRUE(fs::is_symlink(tmp / link)) << link;
    }
    EXPECT_EQ(namesIn(tmp / "real"), (std::vector<std::string>{"kept.txt", "made.txt"}));
    EXPECT_EQ(namesIn(tmp / "a/b"), (std::vector<std::string>{"new.txt"}));
}

TEST(ReplaceFile, DevicesAndPipesAreWrittenDirectly) {
    TempDir tmp;
    // /dev/null takes everything and stays a device.
    EXPECT_TRUE(replaceQuietly("/dev/null", "anything"));
    EXPECT_TRUE(replaceQuietly("/dev/null", ""));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    fs::create_symlink("/dev/null", tmp / "null-link");
    EXPECT_TRUE(replaceQuietly(tmp / "null-link", "anything"));
    EXPECT_TRUE(fs::is_symlink(tmp / "null-link"));

    // A pipe with a reader at the other end receives the bytes.
    ASSERT_EQ(mkfifo((tmp / "pipe").c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = readTextFile(tmp / "pipe"); });
    const std::string big(1 << 20, 'p');  // more than a pipe holds at once
    const bool written = replaceQuietly(tmp / "pipe", big);
    reader.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(received, big);
    EXPECT_TRUE(fs::is_fifo(tmp / "pipe"));
    EXPECT_EQ(namesIn(tmp.path()), (std::vector<std::string>{"null-link", "pipe"}));
}

TEST(ReplaceFile, FailuresSayCannotWriteOnceAndLeaveNothing) {
    TempDir tmp;
    fs::create_directories(tmp / "afolder");
    writeText(tmp / "plain", "keep");
    fs::create_symlink("loop-b", tmp / "loop-a");
    fs::create_symlink("loop-a", tmp / "loop-b");
    const fs::path targets[] = {
        "/dev/full",            // a device whose every write fails
        tmp / "afolder",        // a folder
        tmp / "plain/below",    // below a plain file
        tmp / "loop-a",         // a loop of links
        "/proc/klatterby_out",  // a place where nobody may make a file
    };
    for (const fs::path& target : targets) {
        // Nothing to write fails as surely as much: a device that refuses writes refuses all.
        for (const std::size_t size : {0, 1, 100000}) {
            std::string log;
            EXPECT_FALSE(replaceQuietly(target, std::string(size, 'x'), &log)) << target;
            EXPECT_EQ(log, "[error] cannot write " + target.generic_string() + "\n");
        }
    }
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_TRUE(fs::is_directory(tmp / "afolder"));
    EXPECT_TRUE(fs::is_empty(tmp / "afolder"));
    EXPECT_EQ(readTextFile(tmp / "plain"), "keep");
    EXPECT_EQ(namesIn(tmp.path()),
              (std::vector<std::string>{"afolder", "loop-a", "loop-b", "plain"}));
}

TEST(ReplaceFile, AnOutputNotCommittedLeavesTheOldFile) {
    TempDir tmp;
    writeText(tmp / "out.wav", "old");
    {
        base::OutputFile out(tmp / "out.wav");
        ASSERT_TRUE(out.isOpen());
        out.write("new", 3);
    }
    EXPECT_EQ(readTextFile(tmp / "out.wav"), "old");
    EXPECT_EQ(namesIn(tmp.path()), (std::vector<std::string>{"out.wav"}));
    // A tool's output is written where it is named: no folder is made for it.
    base::OutputFile nowhere(tmp / "missing/out.wav", base::OutputFile::kFolderMustExist);
    EXPECT_FALSE(nowhere.isOpen());
    EXPECT_FALSE(nowhere.commit());
    EXPECT_FALSE(fs::exists(tmp / "missing"));
}

// A process that is gone by the time it is asked about.
pid_t deadProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

TEST(SweepTemporaries, OnlyWhatDeadOrLongGoneWritesLeft) {
    TempDir tmp;
    const std::string dead = std::to_string(deadProcess());
    const std::string alive = std::to_string(getppid());
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    struct Entry {
        std::string name;
        bool removed;
    };
    const Entry entries[] = {
        {"quicksave.json." + dead + ".tmp", true},
        {"quicksave.json." + alive + ".tmp", false},  // a write in progress in another copy
        {"quicksave.json.0.tmp", true},
        {"quicksave.json.99999999999.tmp", true},
        {"quicksave.json", false},
        {"quicksave.json.tmp", false},
        {"quicksave.json.12a.tmp", false},
        {"quicksave.json." + dead + ".tmp.bak", false},
        {"xquicksave.json." + dead + ".tmp", false},
        {"slot_1.json." + dead + ".tmp", false},  // another target's: swept with that target
        {"notes.txt", false},
    };
    for (const Entry& entry : entries) writeText(tmp / entry.name, "x");
    // An old one is stale whoever wrote it; a folder or a link of that name is not a file of ours.
    writeText(tmp / ("quicksave.json." + alive + "1.tmp"), "x");
    fs::last_write_time(tmp / ("quicksave.json." + alive + "1.tmp"), old);
    fs::create_directories(tmp / ("quicksave.json." + dead + "2.tmp"));
    fs::create_symlink(tmp / "notes.txt", tmp / ("quicksave.json." + dead + "3.tmp"));

    EXPECT_EQ(base::sweepStaleTemporaries(tmp / "quicksave.json"), 4);
    for (const Entry& entry : entries) {
        EXPECT_EQ(fs::exists(tmp / entry.name), !entry.removed) << entry.name;
    }
    EXPECT_FALSE(fs::exists(tmp / ("quicksave.json." + alive + "1.tmp")));
    EXPECT_TRUE(fs::is_directory(tmp / ("quicksave.json." + dead + "2.tmp")));
    EXPECT_TRUE(fs::is_symlink(tmp / ("quicksave.json." + dead + "3.tmp")));
    EXPECT_EQ(readTextFile(tmp / "notes.txt"), "x");
    // Beside the file a link names, where its temporary files are made.
    writeText(tmp / ("real/settings.json." + dead + ".tmp"), "x");
    fs::create_symlink("real/settings.json", tmp / "settings.json");
    EXPECT_EQ(base::sweepStaleTemporaries(tmp / "settings.json"), 1);
    EXPECT_EQ(base::sweepStaleTemporaries(tmp / "none/settings.json"), 0);
}

TEST(DiskText, ReadWholeOrRefusedWithoutAWord) {
    TempDir tmp;
    writeText(tmp / "ten.txt", "0123456789");
    fs::create_directories(tmp / "folder");
    ASSERT_EQ(mkfifo((tmp / "pipe").c_str(), 0600), 0);
    std::thread writer([&] { writeText(tmp / "pipe", std::string(100, 'p')); });
    struct Case {
        fs::path path;
        std::uintmax_t limit;
        base::DiskRead result;
        std::string text;
    };
    const Case cases[] = {
        {tmp / "ten.txt", 10, base::DiskRead::kRead, "0123456789"},
        {tmp / "ten.txt", 9, base::DiskRead::kTooLarge, ""},
        {tmp / "pipe", 99, base::DiskRead::kTooLarge, ""},  // no size to look at: stops reading
        {tmp / "folder", 100, base::DiskRead::kCannotOpen, ""},
        {tmp / "missing", 100, base::DiskRead::kCannotOpen, ""},
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        std::string text = "stale";
        EXPECT_EQ(base::readDiskText(c.path, c.limit, text), c.result) << c.path;
        EXPECT_EQ(text, c.text) << c.path;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    writer.join();
}

}  // namespace
