#pragma once

#include <string>

namespace app {

// The manual page "klatterby.6" in roff: the options (from the same table as --help), the keys,
// the per-user files and the data folder.
std::string manPage();

}  // namespace app
