// The line-drawing prototype as a scene of its own: its map, its controller and its five screens.
#pragma once

#include <string_view>

namespace zx {

inline constexpr std::string_view kPrototypeScene = "prototype";

void BuildPrototypeScene();

}  // namespace zx
