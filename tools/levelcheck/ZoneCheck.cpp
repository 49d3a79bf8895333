/*
 * Judges a zone map by playing its rope placements and words the outcome for the tool. CheckZone
 * first puts the document through the game's loader, then parses it into level data and hands that
 * to the solver. The level data and the solution both stay in the result, and these are the two
 * things ZoneLine needs. A map passes only if some placement wins and the hinted one is among the
 * winners.
 */
#include "ZoneCheck.h"

#include "LevelCheck.h"
#include "core/Log.h"

namespace zx::levelcheck {
namespace {

std::string Pair(ZonePlacement placement) {
    return std::to_string(placement.head1) + "-" + std::to_string(placement.head2);
}

}  // namespace

// The hint is printed whether it wins or not, so it can be compared with the winning pairs, which
// follow in the order of the runs, as in "; winning 0-1 2-3".
std::string ZoneLine(const ZoneSolution& solution, const ZoneLevelData& level) {
    std::string text = std::to_string(solution.runs.size()) + " placements, " +
                       std::to_string(solution.Wins()) + (solution.Wins() == 1 ? " wins" : " win");
    if (std::optional<ZoneRun> best = solution.Best()) {
        text += ": best army " + std::to_string(best->heroArmy) + " with pillars " + Pair(best->placement);
    }
    if (level.hint.size() == 2) {
        text += "; hint " + Pair({level.hint[0], level.hint[1]});
    }
    std::string winners;
    for (const ZoneRun& run : solution.runs) {
        if (run.end == ZoneEnd::Won) {
            winners += (winners.empty() ? "" : " ") + Pair(run.placement);
        }
    }
    if (!winners.empty()) {
        text += "; winning " + winners;
    }
    return text;
}

// The caller must have set result.file, which names the level in the parse and in the warning.
// result.ok is set only at the very end, so it relies on starting out false.
void CheckZone(LevelResult& result, const std::string& path, const nlohmann::json& document) {
    result.mode = "zone";
    if (!ZoneLevelFile::Load(path, document)) {
        result.fault = "refused by the level loader";
        return;
    }
    result.zoneLevel = ZoneLevelFile::Parse(document, "data/" + result.file);
    const ZoneLevelData& level = *result.zoneLevel;
    if (level.heroZones > 1) {
        result.warnings.push_back(result.file + ": " + std::to_string(level.heroZones) +
                                  " hero zones; the last one is the hero");
    }
    // The plays' own lines (won, lost) would bury the tool's.
    bool logging = Log::Enabled();
    Log::SetEnabled(false);
    result.zone = ZoneSolver::Solve(level);
    // Puts back the state found before the solve, so logging that was already off stays off.
    Log::SetEnabled(logging);
    // Null stands both for a hint that is not exactly two pillars and for a pair the solver has no
    // run for; the checks below tell the two apart by the hint's size.
    const ZoneRun* hinted =
        level.hint.size() == 2 ? result.zone->Find({level.hint[0], level.hint[1]}) : nullptr;
    // Winnability comes first: on a map nobody can win, a fault about the hint would hide the real
    // reason.
    if (!result.zone->Winnable()) {
        result.fault = "no rope placement wins";
    } else if (level.hint.size() != 2) {
        result.fault = "no \"hint\" placement";
    } else if (!hinted || hinted->end != ZoneEnd::Won) {
        result.fault = "the hint's placement does not win";
    } else {
        result.ok = true;
    }
}

}  // namespace zx::levelcheck
