// The desktop game in a window.
#pragma once

#include "app/RunOptions.h"

namespace zx {

int RunWindowed(const RunOptions& options);

}  // namespace zx
