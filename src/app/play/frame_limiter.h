#pragma once

namespace app {

// The main loop is paced by vertical sync and never sleeps where that works. Where it does not
// (the swap interval cannot be set, as under a virtual X server, or presents come back far faster
// than the display refreshes) the loop would spin a whole core; there this hands out a short sleep
// until the next frame of the display's refresh rate is due. Game speed is unaffected: the step
// pacer turns whatever time passed into steps.
class FrameLimiter {
  public:
    FrameLimiter(bool vsyncRequested, int refreshHz);

    // Called after each present with a monotonic time in seconds; returns how long to sleep.
    double afterPresent(double now);
    bool limiting() const { return limiting_; }

  private:
    static constexpr int kWatchFrames = 30;

    double period_;
    bool limiting_;
    bool started_ = false;
    double due_ = 0.0;
    double watchStart_ = 0.0;
    int watched_ = 0;
};

}  // namespace app
