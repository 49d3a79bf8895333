// The grid layout authoring commands: a rows x cols grid of copies of one zone, 1.4 units apart
// (CreatMapMode2) or 1.2 apart (CreatMapMode3), from a corner at (-cols/2, -rows/2).
#pragma once

#include <vector>

#include "core/Math.h"
#include "game/chase/ZoneLevelFile.h"

namespace zx {

class CreatMapMode2 {
  public:
    ZoneData zone;  // the zone every copy repeats
    int rows = 0;
    int cols = 0;

    virtual ~CreatMapMode2() = default;
    // Logs "hdgfsfdf_" and the origin, then returns the copies row by row from the bottom, left to right.
    std::vector<ZoneData> Creat() const;
    // The engine's text form of a 3D vector: "(-1.5, -1.0, 0.0)".
    static std::string VectorText(Vector3 v);

  protected:
    // Added to the 1-unit cell.
    virtual float Gap() const { return 0.4f; }
};

class CreatMapMode3 : public CreatMapMode2 {
  protected:
    float Gap() const override { return 0.2f; }
};

}  // namespace zx
