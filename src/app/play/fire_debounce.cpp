#include "app/play/fire_debounce.h"

namespace app {

bool FireDebounce::update(bool pressed, int hold, bool releaseWait) {
    switch (phase) {
        case 0:
            if (!pressed) {
                phase = 1;
                count = 0;
            }
            return false;
        case 1:
            if (++count < hold) return false;
            phase = pressed && releaseWait ? 0 : 2;
            return false;
        case 2:
            if (!pressed) return false;
            if (releaseWait) {
                phase = 3;
                return false;
            }
            return true;
        case 3:
            if (!pressed) {
                phase = 4;
                count = 0;
            }
            return false;
        case 4:
            if (++count < hold) return false;
            if (pressed) {
                phase = 3;
                return false;
            }
            return true;
        default:
            return false;
    }
}

}  // namespace app
