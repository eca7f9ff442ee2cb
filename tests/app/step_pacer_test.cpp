#include "app/play/step_pacer.h"

#include <gtest/gtest.h>

namespace {

TEST(StepPacer, OneSecondStallGrantsEightStepsAndDropsTheRest) {
    app::StepPacer pacer;
    EXPECT_EQ(pacer.advance(1.0), 8);
    // The backlog was drained, not deferred: the next short frame runs at most one step.
    EXPECT_LE(pacer.advance(1.0 / 60.0), 1);
}

TEST(StepPacer, SixtyHertzPresentationAveragesTheDosRate) {
    app::StepPacer pacer;
    int ones = 0, twos = 0;
    const int frames = 60 * 60;
    for (int i = 0; i < frames; ++i) {
        const int n = pacer.advance(1.0 / 60.0);
        ASSERT_LE(n, 2);
        ones += n == 1;
        twos += n == 2;
    }
    const double perSecond = static_cast<double>(pacer.totalSteps()) / 60.0;
    EXPECT_NEAR(perSecond, 70.086, 0.02);
    // Most frames run one step, about one in six runs two.
    EXPECT_GT(ones, frames * 3 / 4);
    EXPECT_NEAR(static_cast<double>(twos) / frames, 1.0 / 6.0, 0.02);
}

TEST(StepPacer, NegativeTimeCountsAsNone) {
    app::StepPacer pacer;
    EXPECT_EQ(pacer.advance(-5.0), 0);
    EXPECT_EQ(pacer.advance(app::StepPacer::kPeriod), 1);
    EXPECT_EQ(pacer.totalSteps(), 1);
}

}  // namespace
