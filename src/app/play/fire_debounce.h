#pragma once

namespace app {

// The DOS game's fire-button debounce for screens and bubbles: fire counts only after it has been
// seen released and `hold` steps have passed; with releaseWait, a press must also be released and
// stay released until the hold-th step after the release.
struct FireDebounce {
    enum Phase : int {
        kWaitRelease = 0,  // fire must be seen released first
        kHold = 1,         // counting the hold
        kArmed = 2,        // a press now counts (or, with releaseWait, starts the release wait)
        kWaitPressRelease = 3,  // the press must be let go
        kHoldReleased = 4,      // counting the hold after the release
    };

    int phase = kWaitRelease;
    int count = 0;

    // One step; true when this step acknowledges a press.
    bool update(bool pressed, int hold, bool releaseWait);
    void reset() {
        phase = kWaitRelease;
        count = 0;
    }
};

}  // namespace app
