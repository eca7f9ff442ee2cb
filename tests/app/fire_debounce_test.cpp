#include "app/play/fire_debounce.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs a fire pattern ('#' pressed, '.' released) and returns the steps that acknowledged.
std::string run(const std::string& pattern, int hold, bool releaseWait,
                app::FireDebounce debounce = {}) {
    std::string acknowledged;
    for (char c : pattern) acknowledged += debounce.update(c == '#', hold, releaseWait) ? 'A' : '-';
    return acknowledged;
}

TEST(FireDebounce, TransitionTable) {
    struct Row {
        int phase, count;
        bool pressed, releaseWait;
        int hold;
        int nextPhase, nextCount;
        bool result;
    };
    const Row rows[] = {
        {0, 5, false, false, 15, 1, 0, false},  {0, 5, true, false, 15, 0, 5, false},
        {1, 3, true, false, 15, 1, 4, false},   {1, 14, true, true, 15, 0, 15, false},
        {1, 14, true, false, 15, 2, 15, false}, {1, 14, false, true, 15, 2, 15, false},
        {2, 0, false, true, 6, 2, 0, false},    {2, 0, true, true, 6, 3, 0, false},
        {2, 0, true, false, 6, 2, 0, true},     {3, 9, true, true, 6, 3, 9, false},
        {3, 9, false, true, 6, 4, 0, false},    {4, 2, true, true, 6, 4, 3, false},
        {4, 5, true, true, 6, 3, 6, false},     {4, 5, false, true, 6, 4, 6, true},
    };
    for (const Row& r : rows) {
        app::FireDebounce d{r.phase, r.count};
        EXPECT_EQ(d.update(r.pressed, r.hold, r.releaseWait), r.result)
            << r.phase << "/" << r.count;
        EXPECT_EQ(d.phase, r.nextPhase) << r.phase << "/" << r.count;
        EXPECT_EQ(d.count, r.nextCount) << r.phase << "/" << r.count;
    }
}

TEST(FireDebounce, ScreenNeedsAReleaseAndFifteenStepsFirst) {
    // Fire held from the start: nothing until it is released, then 15 more steps, then a press.
    EXPECT_EQ(run(std::string(5, '#').append(16, '.').append("#"), 15, false),
              std::string(21, '-').append("A"));
    EXPECT_EQ(run(std::string(5, '#').append(15, '.').append("#"), 15, false),
              std::string(21, '-'));
}

TEST(FireDebounce, BubbleClosesOnPressAndReleaseAfterSixSteps) {
    // Released at once, armed 6 steps later, a press, then a release held until its 6th step.
    EXPECT_EQ(run(std::string(7, '.').append("##").append(7, '.'), 6, true),
              std::string(15, '-').append("A"));
    // Fire down again when the release wait ends starts the wait over.
    EXPECT_EQ(
        run(std::string(7, '.').append("#").append(6, '.').append("#").append(7, '.'), 6, true),
        std::string(21, '-').append("A"));
}

}  // namespace
