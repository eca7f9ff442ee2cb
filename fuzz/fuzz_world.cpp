// Any bytes given as the world document: refused with one message or loaded and linked, never a
// crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sim/script_blocks.h"
#include "world/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto world = world::parseWorld(text, "fuzz.json"))
        (void)sim::loadScriptBlocks(*world);
    return 0;
}
