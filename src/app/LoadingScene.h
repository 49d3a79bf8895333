// The loading scene: the logo for a moment, then the home scene.
#pragma once

#include <string>

namespace zx {

void BuildLoadingScene(const std::string& nextScene);

}  // namespace zx
