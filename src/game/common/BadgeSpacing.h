// Keeps the number badges of a level's units (the units under this object) apart, from each other and from
// the screen's controls: a badge that would cover another is pushed sideways, one that would reach under a
// control is pushed off it. The badges' own positions stay the game's; this adds an offset on top, recomputed
// every frame.
#pragma once

#include <vector>

#include "core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace zx {

class BadgeSpacing : public Behaviour {
  public:
    // Screen elements tagged so are kept free of badges, as is every button on screen.
    static constexpr const char* kKeepClearTag = "KeepClear";
    // World units kept between two badges, and between a badge and a control. Units move at most a few
    // hundredths of a unit a frame, so this also covers the frame between a placement and the draw.
    static constexpr float kGap = 0.08f;

    // A world rectangle, min and max corners.
    struct Box {
        Vector2 min;
        Vector2 max;
        Vector2 Centre() const { return (min + max) * 0.5f; }
        bool Overlaps(const Box& other, float gap) const {
            return min.x < other.max.x + gap && other.min.x < max.x + gap && min.y < other.max.y + gap &&
                   other.min.y < max.y + gap;
        }
    };

    // Offsets that move `badges` clear of each other and of `keepClear`, without moving any further than
    // it must. `keepClear` rectangles are fixed; badges above the middle of `view` are pushed down off a
    // control, those below it up.
    static std::vector<Vector2> Resolve(const std::vector<Box>& badges, const std::vector<Box>& keepClear,
                                        float viewMiddleY);

    void Update() override;
    // At once, for a badge the game has just moved after this frame's Update.
    void Apply();
    // The spacing of the level `unitOrPoint` belongs to, applied at once; nothing outside a level.
    static void ApplyAround(GameObject& unitOrPoint);

  private:
    struct Placed {
        Ref<GameObject> box;
        Vector3 setAt;    // the position the game gave it
        Vector3 shownAt;  // where it was put
    };
    std::vector<Placed> placed_;
};

}  // namespace zx
