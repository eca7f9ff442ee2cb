/*
 * Asks SDL for the per-user folder, copies its UTF-8 text before freeing SDL's string, and builds
 * the path from that text as UTF-8.
 */
#include "app/play/user_folder.h"

#include <SDL.h>

#include <string>

namespace app {

std::filesystem::path userFolder() {
    char* text = SDL_GetPrefPath("Wobbert", "Klatterby");
    if (text == nullptr) return {};
    const std::string utf8 = text;
    SDL_free(text);
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace app
