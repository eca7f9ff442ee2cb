/*
 * Runs the fire debounce one step at a time as a state machine over phase and count. count
 * restarts at each release seen, and a phase moves on only once count reaches hold. Callers call
 * update once per step and reset when a screen or bubble takes over.
 */
#include "app/play/fire_debounce.h"

namespace app {

bool FireDebounce::update(bool pressed, int hold, bool releaseWait) {
    switch (phase) {
        case kWaitRelease:
            if (!pressed) {
                phase = kHold;
                count = 0;
            }
            return false;
        case kHold:
            if (++count < hold) return false;
            // Without releaseWait, a press still held here arms at once, so the next step already
            // counts it.
            phase = pressed && releaseWait ? kWaitRelease : kArmed;
            return false;
        case kArmed:
            if (!pressed) return false;
            if (releaseWait) {
                phase = kWaitPressRelease;
                return false;
            }
            return true;
        case kWaitPressRelease:
            if (!pressed) {
                phase = kHoldReleased;
                count = 0;
            }
            return false;
        case kHoldReleased:
            if (++count < hold) return false;
            if (pressed) {
                phase = kWaitPressRelease;
                return false;
            }
            return true;
        default:
            return false;
    }
}

}  // namespace app
