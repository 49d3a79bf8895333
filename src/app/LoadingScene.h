// The loading scene: the logo and a bar that fills as the start-up work is done, then the home scene.
#pragma once

#include <string>

namespace zx {

// Each frame runs the start-up steps for up to `frameBudgetSeconds` of real time (at least one step).
void BuildLoadingScene(const std::string& nextScene, double frameBudgetSeconds);

}  // namespace zx
