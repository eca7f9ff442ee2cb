/*
 * Maps positions to addresses by indexing the per-instruction and per-list address vectors after a
 * bounds check. Maps addresses back to positions through the reverse maps. Both directions follow
 * the linker's layout.
 */
#include "sim/script_blocks.h"

namespace sim {

std::int32_t codePosition(const ScriptBlocks& blocks, const std::string& label) {
    const auto it = blocks.codeLabels.find(label);
    return it == blocks.codeLabels.end() ? -1 : it->second;
}

std::uint16_t instructionAddress(const ScriptBlocks& blocks, std::int32_t ip) {
    if (ip < 0 || static_cast<std::size_t>(ip) >= blocks.instructionAddresses.size()) return 0;
    return blocks.instructionAddresses[static_cast<std::size_t>(ip)];
}

std::uint16_t graphicListAddress(const ScriptBlocks& blocks, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= blocks.graphicListAddresses.size()) {
        return 0;
    }
    return blocks.graphicListAddresses[static_cast<std::size_t>(index)];
}

// An end marker is returned only where no real instruction starts at the same address.
std::optional<std::int32_t> instructionAt(const ScriptBlocks& blocks, std::uint16_t address) {
    const auto it = blocks.instructionAtAddress.find(address);
    if (it == blocks.instructionAtAddress.end()) return std::nullopt;
    return it->second;
}

std::optional<std::int32_t> graphicListAt(const ScriptBlocks& blocks, std::uint16_t address) {
    const auto it = blocks.graphicListAtAddress.find(address);
    if (it == blocks.graphicListAtAddress.end()) return std::nullopt;
    return it->second;
}

}  // namespace sim
