#pragma once

#include <cstddef>

namespace base {

// One file of the data set carried inside the program. The table ends with a null path.
struct PackEntry {
    const char* path;  // relative, "/" separators, e.g. "world/world.json"
    const unsigned char* bytes;
    std::size_t size;
};

// Generated at build time from every file under data/.
extern const PackEntry kEmbeddedPack[];

// The pack entry with exactly this relative path (case-sensitive), or null.
const PackEntry* findPackEntry(const char* relativePath);

}  // namespace base
