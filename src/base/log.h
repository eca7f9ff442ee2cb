#pragma once

// Format checks for printf-style functions. On Windows the program prints through MinGW's own
// C99 printf (libstdc++ selects it), so the checks are GNU's, not the Microsoft runtime's that
// "printf" stands for there, which knows no %zu.
#if defined(__MINGW32__)
#define KLATTERBY_PRINTF_FORMAT(string, first) __attribute__((format(gnu_printf, string, first)))
#else
#define KLATTERBY_PRINTF_FORMAT(string, first) __attribute__((format(printf, string, first)))
#endif

namespace base {

enum LogLevel : int { kInfo = 0, kWarn = 1, kError = 2 };

// One line on standard error: "[info] ", "[warn] " or "[error] " (any other level prints as
// error), then the formatted message and a line feed. No time stamp and no buffering of its own.
void logMessage(int level, const char* format, ...) KLATTERBY_PRINTF_FORMAT(2, 3);

}  // namespace base
