// The headless-only build links no drawing libraries, so it has no offscreen screenshots of its own.
#include "app/automation/WindowCommands.h"

namespace zx {

bool WriteOffscreen(const std::string&, std::string& error) {
    error = "this build draws nothing; zorvex-window takes screenshots";
    return false;
}

}  // namespace zx
