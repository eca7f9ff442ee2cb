#include "app/play/frame_limiter.h"

namespace app {

FrameLimiter::FrameLimiter(bool vsyncRequested, int refreshHz)
    : period_(1.0 / (refreshHz > 0 ? refreshHz : 60)), limiting_(!vsyncRequested) {}

double FrameLimiter::afterPresent(double now) {
    if (!started_) {
        started_ = true;
        due_ = now;
        watchStart_ = now;
        return 0.0;
    }
    if (!limiting_) {
        // Vertical sync was asked for; believe it only while presents take about a refresh.
        if (++watched_ < kWatchFrames) return 0.0;
        const double average = (now - watchStart_) / watched_;
        watched_ = 0;
        watchStart_ = now;
        if (average >= period_ / 2) return 0.0;
        limiting_ = true;
        due_ = now;
    }
    due_ += period_;
    // After a stall, start afresh rather than rushing frames out to catch up.
    if (due_ < now) due_ = now;
    return due_ - now;
}

}  // namespace app
