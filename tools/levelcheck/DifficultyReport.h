// The difficulty report: how much of each level loses, as a curve over the campaign.
#pragma once

#include <string>
#include <vector>

#include "LevelCheck.h"

namespace zx::levelcheck {

std::string DifficultyReport(const std::vector<LevelResult>& levels);

}  // namespace zx::levelcheck
