/*
 * Refuses every data root: logs one error and returns no game data.
 */
#include "app/game_data.h"

#include "app/base/log.h"

namespace app {

std::optional<GameData> loadGameData(const std::filesystem::path&) {
    logMessage(kError, "the game data loaders are not available in this build");
    return std::nullopt;
}

}  // namespace app
