// Robert Penner's easing curves, written out because no packaged C++ easing library exists on our platforms.
#include "engine/anim/Easing.h"

#include <cmath>
#include <numbers>

namespace zx {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;             // the classic 10% overshoot
constexpr float kBackInOut = kBack * 1.525f;  // keeps the same overshoot when split in halves
constexpr float kElasticPeriod = 2 * kPi / 3;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) {
        return n * t * t;
    }
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t) {
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * kElasticPeriod) + 1;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Several formulas only approach their ends in float arithmetic; a tween must land exactly.
    if (!(t > 0)) {  // also catches NaN
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    const float u = 1 - t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - u * u;
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - u * u * u;
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return (1 - std::cos(t * kPi)) / 2;
        case Ease::InBack:
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return 1 - ((kBack + 1) * u * u * u - kBack * u * u);
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float s = 2 * t;
                return s * s * ((kBackInOut + 1) * s - kBackInOut) / 2;
            }
            const float s = 2 * t - 2;
            return (s * s * ((kBackInOut + 1) * s + kBackInOut) + 2) / 2;
        }
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::OutElastic:
            return OutElastic(t);
    }
    return t;
}

}  // namespace zx
