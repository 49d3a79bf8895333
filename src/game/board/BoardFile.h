// Board files (data/Mode3/N.json): reading and checking them, and the board template made from one.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/Math.h"
#include "engine/scene/Prefab.h"
#include "game/board/TypeBtn.h"

namespace zx {

struct BoardButtonData {
    Vector2 pos;  // in the board's screen units
    TypeBtn type = TypeBtn::User;
    bool isStart = false;
    int numArmy = 0;
};

struct BoardData {
    int armyBoss = 0;
    std::vector<BoardButtonData> buttons;  // in buttons order
};

class BoardFile {
  public:
    // Most buttons a board may hold; far more than fit on the screen.
    static constexpr size_t kMaxButtons = 100;
    // Farthest a button may stand from the board's centre, in screen units.
    static constexpr float kMaxOffset = 1000;
    // The tutorial hand moves between entries 0 and 2 of the tutorial board.
    static constexpr size_t kTutorialButtons = 3;

    // Checks a document; on any fault logs one line naming `file` and the fault, and returns nullopt.
    // A board needs army to collect (its army buttons add up to more than 0) and a start button; the
    // tutorial board needs kTutorialButtons.
    static std::optional<BoardData> Parse(const nlohmann::json& document, const std::string& file,
                                          bool tutorialBoard);
    // The board template: its root carries the BoardButtonGroup, its children the buttons.
    static PrefabRef MakePrefab(const std::string& name, BoardData data);
    // The template loader for "Mode3/N" paths; null for a bad file.
    static PrefabRef Load(const std::string& path, const nlohmann::json& document);
};

}  // namespace zx
