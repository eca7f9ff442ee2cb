/*
 * Tests the frame limiter against a simulated clock. framesPerSecond advances a virtual time by
 * the cost of the present and then by the sleep that afterPresent returns, so no real waiting
 * happens. The rate is frames divided by the final time. The limiter is built from a vsync flag
 * and a refresh rate, and limiting() reports whether it paces frames by sleeping.
 */
#include "app/play/frame_limiter.h"

#include <gtest/gtest.h>

namespace {

// Simulates a loop whose present takes `presentCost` seconds and which sleeps as told.
double framesPerSecond(app::FrameLimiter& limiter, double presentCost, double seconds) {
    double now = 0.0;
    int frames = 0;
    while (now < seconds) {
        now += presentCost;
        ++frames;
        now += limiter.afterPresent(now);
    }
    return frames / now;
}

TEST(FrameLimiter, WithoutVsyncSleepsToTheRefreshRate) {
    app::FrameLimiter limiter(false, 60);
    EXPECT_TRUE(limiter.limiting());
    EXPECT_NEAR(framesPerSecond(limiter, 0.0005, 5.0), 60.0, 0.5);
}

TEST(FrameLimiter, WorkingVsyncIsNeverSlowedDown) {
    app::FrameLimiter limiter(true, 60);
    EXPECT_NEAR(framesPerSecond(limiter, 1.0 / 60.0, 5.0), 60.0, 0.5);
    EXPECT_FALSE(limiter.limiting());
}

TEST(FrameLimiter, VsyncThatDoesNotPaceIsDetected) {
    app::FrameLimiter limiter(true, 75);
    const double fps = framesPerSecond(limiter, 0.0002, 5.0);
    EXPECT_TRUE(limiter.limiting());
    // 30 frames of watching run unpaced, then 75 per second.
    EXPECT_NEAR(fps, 75.0 + 30.0 / 5.0, 1.0);
}

TEST(FrameLimiter, SlowFramesAreNotRushedAfterAStall) {
    app::FrameLimiter limiter(false, 60);
    limiter.afterPresent(0.0);
    EXPECT_DOUBLE_EQ(limiter.afterPresent(1.0), 0.0);
    // The stalled frame gets no sleep because it is already late. The next one waits out the rest
    // of one 1/60 s period, counted from 1.0 and not from the missed schedule.
    EXPECT_NEAR(limiter.afterPresent(1.001), 1.0 / 60.0 - 0.001, 1e-9);
}

}  // namespace
