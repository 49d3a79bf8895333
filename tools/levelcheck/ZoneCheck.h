// The zone maps' part of levelcheck: each one loaded by the game's loader and played over every pillar pair.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/solver/ZoneSolver.h"

namespace zx::levelcheck {

struct LevelResult;

// Fills the result for a zone map at `path` ("Map/LevelN"): winnable, the hint's placement wins.
void CheckZone(LevelResult& result, const std::string& path, const nlohmann::json& document);
// Fails a zone level whose hint ties the rope where an earlier level's hint does.
void CheckRepeatedAnswer(LevelResult& result, const std::vector<LevelResult>& earlier);
// "10 placements, 2 win: best army 25 with pillars 0-1; hint 0-1"
std::string ZoneLine(const ZoneSolution& solution, const ZoneLevelData& level);

}  // namespace zx::levelcheck
