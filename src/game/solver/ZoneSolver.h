// Proves zone levels by playing them: the real mode in an engine of its own, once for each way of fixing
// the two rope heads to pillars, dragged there through the pointer path at a person's pace.
#pragma once

#include <optional>
#include <vector>

#include "game/chase/ZoneLevelFile.h"

namespace zx {

struct ZonePlacement {
    int head1 = 0;  // pillar index for each rope head
    int head2 = 0;
    bool operator==(const ZonePlacement&) const = default;
};

enum class ZoneEnd { Won, Lost, Undecided };

// How a person places the rope: which head first, how long each drag takes, the pause between the two.
struct ZonePace {
    bool head2First = false;
    double dragSeconds = 0.3;
    double gapSeconds = 0.5;
};

struct ZoneRun {
    ZonePlacement placement;
    ZonePace pace;
    ZoneEnd end = ZoneEnd::Undecided;
    int heroArmy = 0;
    double seconds = 0;  // game time from the first release to the end
};

struct ZoneSolution {
    std::vector<ZoneRun> runs;  // one per placement, pillar pairs in order, at the first person's pace
    // A placement whose end changed with the pace it was made at, and that pace; none when every placement
    // ends the same at every pace.
    std::optional<ZoneRun> paceDependent;

    int Wins() const;
    int Losses() const;
    int Undecided() const;
    bool Winnable() const { return Wins() > 0; }
    // The winning run that leaves the hero strongest, the earliest such on ties.
    std::optional<ZoneRun> Best() const;
    const ZoneRun* Find(ZonePlacement placement) const;
};

class ZoneSolver {
  public:
    // The game's own frame: a chase is decided frame by frame, so the proof plays it as the game does.
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr double kMaxSeconds = 90;

    // Plays one placement to its end. Needs no engine live; makes and drops its own.
    static ZoneRun Play(const ZoneLevelData& level, ZonePlacement placement, double frame = kFrame,
                        ZonePace pace = {});
    // Every unordered pair of pillars, a pillar with itself included (the rope's line is the same whichever
    // head goes where), each played at every person's pace.
    static ZoneSolution Solve(const ZoneLevelData& level);
    // The ways a person places a rope: both orders of the heads, drags of 0.3 and 0.5 s, pauses of 0 to 1 s.
    static std::vector<ZonePace> PersonPaces();
    // One placement played at every person's pace.
    static std::vector<ZoneRun> PlayAtPersonPaces(const ZoneLevelData& level, ZonePlacement placement);
};

}  // namespace zx
