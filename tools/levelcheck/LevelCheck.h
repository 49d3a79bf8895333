// Proves the shipped levels: loads each one with the game's own loaders and solves it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/board/BoardFile.h"
#include "game/route/RouteLevelFile.h"
#include "game/solver/BoardSolver.h"
#include "game/solver/RouteSolver.h"
#include "game/solver/ZoneSolver.h"

namespace zx::levelcheck {

struct LevelResult {
    int number = 0;
    std::string mode;  // "route", "board", or the map's own mode when it is another
    std::string file;  // relative to the data folder
    bool ok = false;
    std::string fault;  // why the level fails; empty when ok
    std::optional<RouteLevelData> routeLevel;
    std::optional<RouteSolution> route;
    std::optional<BoardData> boardLevel;
    std::optional<BoardSolution> board;
    std::optional<ZoneLevelData> zoneLevel;
    std::optional<ZoneSolution> zone;
    std::vector<std::string> warnings;

    // Share of the level's routes or committed paths that lose, 0..1.
    double LosingShare() const;
    // The one line the tool prints for the level.
    std::string Line() const;
};

class LevelCheck {
  public:
    // dataDir holds Map/ and Mode3/; the game reads its packaged data from there.
    explicit LevelCheck(std::string dataDir);

    // The campaign's length: the highest level number any level file carries.
    int LevelCount() const;
    // Level files that the game's routing never reaches (a board number under Map/ or the reverse).
    std::vector<std::string> StrayFiles() const;
    LevelResult Check(int level) const;
    const std::string& DataDir() const { return dataDir_; }

  private:
    void CheckRoute(LevelResult& result) const;
    void CheckBoard(LevelResult& result) const;

    std::string dataDir_;
    std::vector<int> mapNumbers_;
    std::vector<int> boardNumbers_;
};

// The points the hint markers stand on, in order; nullopt when a marker stands on no point.
std::optional<std::vector<int>> HintRoute(const RouteLevelData& level);

}  // namespace zx::levelcheck
