/*
 * Decides whether a zone map passes and words the reason when it does not. CheckZone puts the map
 * through the game's loader, keeps a parsed copy, has ZoneSolver play it and then walks a chain of
 * tests that stops at the first fault, setting ok to true only at its end. CheckRepeatedAnswer
 * works on finished results, comparing a passing level's hint with those of earlier levels.
 * ZoneLine condenses a solution into one line of text.
 */
#include "ZoneCheck.h"

#include "LevelCheck.h"
#include "ScreenCheck.h"
#include "core/Log.h"

#include <algorithm>
#include <cstdio>

namespace zx::levelcheck {
namespace {

// Head 1's pillar comes first, so 0-1 and 1-0 are two different placements.
std::string Pair(ZonePlacement placement) {
    return std::to_string(placement.head1) + "-" + std::to_string(placement.head2);
}

const char* EndText(ZoneEnd end) {
    // There is no default label, so a compiler can warn when an enumerator is added; Undecided
    // leaves the switch for the return below.
    switch (end) {
        case ZoneEnd::Won:
            return "win";
        case ZoneEnd::Lost:
            return "lose";
        case ZoneEnd::Undecided:
            break;
    }
    return "never end";
}

// Reads like "with head 2 first, 0.50 s drags and 0.25 s between them"; snprintf would cut a text
// longer than 95 characters.
std::string PaceText(const ZonePace& pace) {
    char text[96];
    std::snprintf(text, sizeof text, "with head %d first, %.2f s drags and %.2f s between them",
                  pace.head2First ? 2 : 1, pace.dragSeconds, pace.gapSeconds);
    return text;
}

// Measured on the first call and shared by the later ones: the controls do not depend on the
// level, and measuring them means starting an engine.
const std::vector<WorldBox>& Controls() {
    static const std::vector<WorldBox> controls = ScreenControls();
    return controls;
}

// Two rope lines this close at both ends are the same answer.
constexpr float kSameAnswer = 0.25f;

// Gives the world points the hint ties the rope to, so that levels which number their pillars
// differently can still be compared. Both hint entries must be valid indices into pillars.
std::optional<std::pair<Vector2, Vector2>> HintLine(const ZoneLevelData& level) {
    if (level.hint.size() != 2) {
        return std::nullopt;
    }
    const PillarData& a = level.pillars[size_t(level.hint[0])];
    const PillarData& b = level.pillars[size_t(level.hint[1])];
    return std::pair{a.pos + a.snap, b.pos + b.snap};
}

}  // namespace

// The line has no direction, so the ends may match straight or swapped: (0, 0)-(2, 0) equals (2.1,
// 0)-(0, 0.2), whose ends are 0.1 and 0.2 away. Both ends must be near, and a level without a
// two-pillar hint matches nothing.
bool SameAnswer(const ZoneLevelData& a, const ZoneLevelData& b) {
    auto la = HintLine(a);
    auto lb = HintLine(b);
    if (!la || !lb) {
        return false;
    }
    auto near = [](Vector2 p, Vector2 q) { return Vector2::Distance(p, q) < kSameAnswer; };
    return (near(la->first, lb->first) && near(la->second, lb->second)) ||
           (near(la->first, lb->second) && near(la->second, lb->first));
}

void CheckRepeatedAnswer(LevelResult& result, const std::vector<LevelResult>& earlier) {
    // A level that has already failed keeps its first fault. The earlier levels below are compared
    // whether or not they passed themselves.
    if (!result.ok || !result.zoneLevel) {
        return;
    }
    for (const LevelResult& other : earlier) {
        if (other.zoneLevel && SameAnswer(*result.zoneLevel, *other.zoneLevel)) {
            result.ok = false;
            result.fault = "its answer repeats level " + std::to_string(other.number) +
                           "'s: the same rope line wins both";
            return;
        }
    }
}

std::string ZoneLine(const ZoneSolution& solution, const ZoneLevelData& level) {
    std::string text =
        std::to_string(solution.runs.size()) + " placements, " + std::to_string(solution.Wins()) + " win";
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

void CheckZone(LevelResult& result, const std::string& path, const nlohmann::json& document) {
    // Set before anything can fail, so a refused map is still listed as a zone level.
    result.mode = "zone";
    if (!ZoneLevelFile::Load(path, document)) {
        result.fault = "refused by the level loader";
        return;
    }
    // Stored in the result rather than in a local, because CheckRepeatedAnswer compares later
    // levels with it; the reference below points into it.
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
    Log::SetEnabled(logging);
    const ZoneRun* hinted =
        level.hint.size() == 2 ? result.zone->Find({level.hint[0], level.hint[1]}) : nullptr;
    auto endless = std::find_if(result.zone->runs.begin(), result.zone->runs.end(),
                                [](const ZoneRun& run) { return run.end == ZoneEnd::Undecided; });
    // The order sets which fault is named. One endless chase fails the level even if other
    // placements win, and a missing hint is told apart from a losing one. The screen check follows
    // the tests of the solution, so the screens are built only once a level gets that far.
    if (endless != result.zone->runs.end()) {
        result.fault = "pillars " + Pair(endless->placement) + ": the chase never ends";
    } else if (!result.zone->Winnable()) {
        result.fault = "no rope placement wins";
    } else if (level.hint.size() != 2) {
        result.fault = "no \"hint\" placement";
    } else if (!hinted || hinted->end != ZoneEnd::Won) {
        result.fault = "the hint's placement does not win";
    } else if (std::string hidden = HiddenPiece(level, Controls()); !hidden.empty()) {
        result.fault = hidden;
    } else if (const std::optional<ZoneRun>& paced = result.zone->paceDependent) {
        // Reached when the hint wins and nothing is hidden, but some placement ends differently
        // with the speed or order of the drags. The text reads like "pillars 0-1 lose with head 2
        // first, ...".
        result.fault = "pillars " + Pair(paced->placement) + " " + EndText(paced->end) + " " +
                       PaceText(paced->pace) + ", unlike at the other paces";
    } else {
        result.ok = true;
    }
}

}  // namespace zx::levelcheck
