// The one place where the audio library reaches the program's log and asset store.
#pragma once

#include "app/base/asset_store.h"
#include "app/base/log.h"

namespace audio {

using app::Bytes;
using app::kError;
using app::kInfo;
using app::kWarn;
using app::logMessage;
using app::readFile;

}  // namespace audio
