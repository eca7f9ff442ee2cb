// Any bytes as a save file: refused with one message or read, never a crash, a hang or an
// allocation beyond the step bound; what is read is written back and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/play/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<app::SaveRecord> save = app::parseSave(text, "fuzz.json");
    if (!save) return 0;
    if (save->keys.size() > app::kMaxSaveSteps) std::abort();
    const std::optional<app::SaveRecord> again = app::parseSave(app::formatSave(*save), "again");
    if (!again || *again != *save) std::abort();
    return 0;
}
