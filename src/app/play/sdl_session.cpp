/*
 * Sleeps for the given seconds; zero or negative returns at once.
 */
#include "app/play/sdl_session.h"

#include <chrono>
#include <thread>

namespace app {

void sleepSeconds(double seconds) {
    if (seconds <= 0.0) return;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace app
