// The one place where the audio library reaches the program's log and asset store.
#pragma once

#include "base/asset_store.h"
#include "base/log.h"

namespace audio {

using base::Bytes;
using base::kError;
using base::kInfo;
using base::kWarn;
using base::logMessage;
using base::readFile;

}  // namespace audio
