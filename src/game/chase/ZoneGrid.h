// The grid layout authoring commands: a rows x cols grid of copies of one zone, 1.4 units apart
// (ZoneGrid) or 1.2 apart (TightZoneGrid), from a corner at (-cols/2, -rows/2).
#pragma once

#include <vector>

#include "core/Math.h"
#include "game/chase/ZoneLevelFile.h"

namespace zx {

class ZoneGrid {
  public:
    ZoneData zone;  // the zone every copy repeats
    int rows = 0;
    int cols = 0;

    virtual ~ZoneGrid() = default;
    // Logs "hdgfsfdf_" and the origin, then returns the copies row by row from the bottom, left to right.
    std::vector<ZoneData> Build() const;
    // The engine's text form of a 3D vector: "(-1.5, -1.0, 0.0)".
    static std::string VectorText(Vector3 v);

  protected:
    // Added to the 1-unit cell.
    virtual float Gap() const { return 0.4f; }
};

class TightZoneGrid : public ZoneGrid {
  protected:
    float Gap() const override { return 0.2f; }
};

}  // namespace zx
