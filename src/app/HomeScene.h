// The home scene: every manager, screen and view of the game, built and wired here.
#pragma once

#include "app/RunOptions.h"

namespace zx {

void BuildHomeScene(const RunOptions& options);

}  // namespace zx
