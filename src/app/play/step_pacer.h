#pragma once

#include <cstdint>

namespace app {

// Turns wall-clock time into simulation steps at the DOS game's 70.086 Hz (the refresh rate of its
// 320 x 200 video mode), whatever the display's own rate.
class StepPacer {
  public:
    static constexpr double kPeriod = 0.014268184801529549;  // 1 / 70.086 s
    static constexpr int kMaxStepsPerCall = 8;

    // Elapsed seconds since the previous call -> steps to run now. After a long stall at most 8
    // steps are granted and the rest of the backlog is dropped, so the game never races to catch
    // up.
    int advance(double elapsedSeconds);

    std::int64_t totalSteps() const { return total_; }

  private:
    double accumulator_ = 0.0;
    std::int64_t total_ = 0;
};

}  // namespace app
