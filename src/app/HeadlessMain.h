// The headless runner: the real game with no window, driven by a script, the autoplay bot or the clock alone.
#pragma once

#include "app/RunOptions.h"

namespace zx {

int RunHeadless(const RunOptions& options);

}  // namespace zx
