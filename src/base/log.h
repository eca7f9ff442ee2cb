#pragma once

namespace base {

enum LogLevel : int { kInfo = 0, kWarn = 1, kError = 2 };

// One line on standard error: "[info] ", "[warn] " or "[error] " (any other level prints as
// error), then the formatted message and a line feed. No time stamp and no buffering of its own.
void logMessage(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace base
