/*
 * Adds the elapsed time, with negative values counted as zero, and pays it out in whole periods,
 * carrying the remainder to the next call.
 */
#include "app/play/step_pacer.h"

#include <algorithm>

namespace app {

int StepPacer::advance(double elapsedSeconds) {
    accumulator_ += std::max(elapsedSeconds, 0.0);
    int steps = 0;
    while (accumulator_ >= kPeriod) {
        accumulator_ -= kPeriod;
        ++steps;
    }
    steps = std::min(steps, kMaxStepsPerCall);
    total_ += steps;
    return steps;
}

}  // namespace app
