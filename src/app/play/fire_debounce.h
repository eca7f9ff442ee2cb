#pragma once

namespace app {

// The DOS game's fire-button debounce for screens and bubbles: fire counts only after it has been
// seen released and `hold` steps have passed; with releaseWait, a press must also be released and
// stay released until the hold-th step after the release.
struct FireDebounce {
    int phase = 0;
    int count = 0;

    // One step; true when this step acknowledges a press.
    bool update(bool pressed, int hold, bool releaseWait);
    void reset() { phase = count = 0; }
};

}  // namespace app
