// The "board" section of the state dump: the board's army accounting, the chosen path and the hero's size.
#pragma once

#include <nlohmann/json.hpp>

namespace zx {

// Null before the board view has first been shown.
nlohmann::json BoardStateJson();
void RegisterBoardState();

}  // namespace zx
