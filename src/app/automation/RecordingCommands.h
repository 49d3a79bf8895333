// The commands a session recording is written in: each takes effect before the next frame, and `frame`
// runs one frame of the length it was played at.
#pragma once

#include "app/automation/CommandSet.h"

namespace zx {

void AddRecordingCommands(CommandSet& commands);

}  // namespace zx
