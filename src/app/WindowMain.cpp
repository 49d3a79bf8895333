#include "app/WindowMain.h"

#include <cstdio>

#include "app/HeadlessMain.h"

namespace zx {

int RunWindowed(const RunOptions& options) {
    std::fprintf(stderr, "The window front end is not part of this build; running headless.\n");
    RunOptions headless = options;
    headless.headless = true;
    return RunHeadless(headless);
}

}  // namespace zx
