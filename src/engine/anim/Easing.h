// Easing curves by name; out-quad is the default of every tween.
#pragma once

namespace zx {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic
};

constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in [0, 1]: exactly 0 and 1 at the ends; below 0 (or NaN) gives 0, above 1 gives 1.
float Evaluate(Ease ease, float t);

}  // namespace zx
