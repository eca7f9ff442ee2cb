// Any bytes given as the world document: refused with one message or loaded, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "world/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)world::parseWorld(text, "fuzz.json");
    return 0;
}
