/*
 * Writes one line to standard error for each call: the level word in brackets, the formatted
 * message and a line feed, then flushes the stream.
 */
#include "base/log.h"

#include <cstdarg>
#include <cstdio>

namespace base {

namespace {
const char* levelWord(int level) {
    switch (level) {
        case kInfo:
            return "info";
        case kWarn:
            return "warn";
        // Any level other than kInfo and kWarn, including kError, lands here.
        default:
            return "error";
    }
}
}  // namespace

void logMessage(int level, const char* format, ...) {
    std::fprintf(stderr, "[%s] ", levelWord(level));
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace base
