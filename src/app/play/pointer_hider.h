#pragma once

namespace app {

// Whether the mouse pointer shows over the game: only for a short while after it moved. The game
// is played with keys and controllers, so a still pointer would only sit on the picture.
class PointerHider {
  public:
    static constexpr double kShowSeconds = 2.0;

    void moved(double now) { lastMove_ = now; }
    // Entering fullscreen hides the pointer at once, even if it has just moved.
    void forget() { lastMove_ = kNever; }
    bool visible(double now) const { return now - lastMove_ < kShowSeconds; }

  private:
    static constexpr double kNever = -1e300;
    double lastMove_ = kNever;
};

}  // namespace app
