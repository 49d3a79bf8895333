/*
 * Turns solved levels into one text: a bar for each level's losing share, the boards a careless
 * path wins, the winning zone placements and the average for each third of the campaign. Nothing
 * is solved here; the figures come from LosingShare and the solutions stored in the results. Notes
 * and thirds depend on the order of the input, so the levels must arrive in campaign order.
 */
#include "DifficultyReport.h"

#include <cstdio>

namespace zx::levelcheck {
namespace {

constexpr int kBarWidth = 50;
// A drop of this much from the level before is a rest for the player.
constexpr double kRestDrop = 0.05;

// Covers from up to but not including to; an empty range gives 0 instead of dividing by zero.
double Average(const std::vector<LevelResult>& levels, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) {
        sum += levels[i].LosingShare();
    }
    return to > from ? sum / double(to - from) : 0;
}

}  // namespace

std::string DifficultyReport(const std::vector<LevelResult>& levels) {
    std::string text =
        "\nDifficulty: the share of each level's routes (route), committed paths (board) or rope placements "
        "(zone) that lose\n";
    char line[160];
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelResult& level = levels[i];
        double share = level.LosingShare();
        // Adding 0.5 rounds to the nearest mark: a share of 0.25 gives 12.5 + 0.5, so 13 marks. A
        // share within 0..1 never exceeds the padded width, which keeps the closing bars aligned.
        std::string bar(size_t(share * kBarWidth + 0.5), '#');
        const char* note = "";
        // Tested before the rest, so an easier level that also changes mode is marked only as a
        // new mode.
        if (i > 0 && level.mode != levels[i - 1].mode) {
            note = "  new mode";
        } else if (i > 0 && share + kRestDrop <= levels[i - 1].LosingShare()) {
            note = "  rest";
        }
        std::snprintf(line, sizeof line, "%3d %-5s %4.0f%% |%-*s|%s\n", level.number, level.mode.c_str(),
                      share * 100, kBarWidth, bar.c_str(), note);
        text += line;
    }
    std::string careless;
    for (const LevelResult& level : levels) {
        // The careless army must be strictly larger than the boss's; an equal one is not listed.
        if (level.board && level.boardLevel && !level.board->carelessPath.empty() &&
            level.board->carelessArmy > level.boardLevel->armyBoss) {
            careless += " " + std::to_string(level.number);
        }
    }
    text += "Boards a careless path already wins (the richest free neighbour each time):" +
            (careless.empty() ? std::string(" none") : careless) + "\n";
    text += "Zone levels, the rope placements that win (pillar of head 1 - pillar of head 2):\n";
    for (const LevelResult& level : levels) {
        if (!level.zone) {
            continue;
        }
        std::string winners;
        for (const ZoneRun& run : level.zone->runs) {
            if (run.end == ZoneEnd::Won) {
                winners +=
                    " " + std::to_string(run.placement.head1) + "-" + std::to_string(run.placement.head2);
            }
        }
        std::snprintf(line, sizeof line, "%3d winning%s; %.0f%% of %zu placements lose\n", level.number,
                      winners.empty() ? " none" : winners.c_str(), level.LosingShare() * 100,
                      level.zone->runs.size());
        text += line;
    }
    // Whole division leaves the remainder to the last third: 8 levels split into 2, 2 and 4. Fewer
    // than three levels get no average line.
    size_t third = levels.size() / 3;
    if (third > 0) {
        std::snprintf(line, sizeof line, "Average by third of the campaign: %.0f%%, %.0f%%, %.0f%%\n",
                      Average(levels, 0, third) * 100, Average(levels, third, 2 * third) * 100,
                      Average(levels, 2 * third, levels.size()) * 100);
        text += line;
    }
    return text;
}

}  // namespace zx::levelcheck
