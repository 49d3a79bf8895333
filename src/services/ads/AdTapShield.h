// A clear layer over a full-screen ad for its first moments: a tap meant for the game that lands just as
// the ad comes up reaches the shield, not the ad, so it is never taken for an ad click.
#pragma once

#include "engine/scene/Behaviour.h"

namespace zx {

class AdTapShield : public Behaviour {
  public:
    // Long enough for a tap already on its way to land, short enough that a player who means the ad can
    // reach it. Real seconds: the game clock holds while an ad is up.
    static constexpr double kGuardSeconds = 0.7;

    // Puts a shield over every screen, the ads' own included, for kGuardSeconds from now.
    static void Raise();

    void Update() override;

  private:
    double raisedAt_ = 0;
    bool adSeen_ = false;
};

}  // namespace zx
