// The settings a session played with, as its recording keeps them: the settings file with the front end's
// own defaults written in, so that a replay on the other front end plays with the same ones.
#pragma once

#include <nlohmann/json.hpp>

#include "app/RunOptions.h"

namespace zx {

nlohmann::json SettingsInForce(const RunOptions& options);

}  // namespace zx
