#pragma once

namespace app {

// Windows only: a windowed program has no console, so attach to the one that started it and let
// the version line, the log and tool reports show there; redirected output stays redirected.
// Elsewhere this does nothing.
void attachConsole();

}  // namespace app
