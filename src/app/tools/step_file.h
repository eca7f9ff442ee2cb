#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/play/step_log.h"

namespace app {

// The text of a step file: a header naming the script and the step count, then one line
// "A-B name ..." per run of equal non-zero steps (up, down, left, right, space).
std::string formatStepFile(const StepLog& steps, const std::string& scriptPath);

// Writes formatStepFile to the path (creating its folders); logs and returns false on failure.
bool writeStepFile(const std::filesystem::path& path, const StepLog& steps,
                   const std::string& scriptPath);

// The most steps a step file may claim (some 66 hours of play at 70 steps a second), so that a
// header's count never makes a reader hold gigabytes.
constexpr std::size_t kMaxStepFileSteps = std::size_t{1} << 24;

// Both readers refuse, with the file named, a count beyond kMaxStepFileSteps and a file whose last
// line has no line break (one cut short mid-line).
//
// The general reader: lines "A-B" with the words up, down, left, right and space. Logs
// "cannot read the step file %s" and returns nothing when the file or its header is unusable.
std::optional<StepLog> readStepFile(const std::filesystem::path& path);

// The route runner's resume reader: also takes "fire", "none" and key sets joined by '+'.
// Logs "cannot read %s" and returns nothing when the file or its header is unusable.
std::optional<StepLog> readResumeFile(const std::filesystem::path& path);

}  // namespace app
