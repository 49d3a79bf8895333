// A browser page cannot start programs.
#include "platform/notify/UserTimers.h"

namespace zx {

int UserTimers::RunCommand(const std::vector<std::string>&) {
    return -1;
}

}  // namespace zx
