// Easing curves: exact ends, known values, the in/out mirror relations and continuity of the pieces.
#include "engine/anim/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace zx {
namespace {

// Samples Evaluate over the easing curves, first at and beyond the ends, then at chosen points,
// and finally across the whole range for symmetry and smoothness. The end and jump tests walk this
// list, so a curve left out of it escapes both. Failure messages print the curve's number in the
// enum.
constexpr Ease kAll[] = {Ease::Linear,    Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
                         Ease::InCubic,   Ease::OutCubic,  Ease::InOutCubic, Ease::InSine,
                         Ease::OutSine,   Ease::InOutSine, Ease::InBack,     Ease::OutBack,
                         Ease::InOutBack, Ease::OutBounce, Ease::OutElastic};

TEST(EasingTest, EveryCurveLandsExactlyOnItsEndsAndClampsOutside) {
    for (Ease ease : kAll) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_EQ(Evaluate(ease, 0), 0);
        EXPECT_EQ(Evaluate(ease, 1), 1);
        EXPECT_EQ(Evaluate(ease, -0.5f), 0);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1);
        // NaN fails every ordered comparison and can slip through a plain clamp, so its result of
        // 0 is pinned separately.
        EXPECT_EQ(Evaluate(ease, std::numeric_limits<float>::quiet_NaN()), 0);
    }
}

TEST(EasingTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOut curves are mostly sampled in their first half; InOutQuad also gets 0.75, where 1 - 2 *
    // 0.25 * 0.25 gives 0.875. The Back values below 0 and above 1 show that only the input is
    // clamped, not the result.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},           {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},     {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},       {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 0.2928932f},     {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},    {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::OutBounce, 0.5f, 0.765625f},   {Ease::OutBounce, 0.9f, 0.988125f},
        {Ease::OutElastic, 0.5f, 1.015625f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5) << static_cast<int>(c.ease) << " at " << c.t;
    }
}

// For InQuad and OutQuad at t = 0.3, the mirror gives 1 - 0.7 * 0.7 = 0.51. For InOutQuad, the
// values at 0.25 and 0.75 are 0.125 and 0.875, which add up to 1. OutBounce and OutElastic are in
// neither list, as kAll has no In curve to pair them with.
TEST(EasingTest, OutCurvesMirrorInCurvesAndInOutCurvesArePointSymmetric) {
    const std::pair<Ease, Ease> mirrors[] = {{Ease::InQuad, Ease::OutQuad},
                                             {Ease::InCubic, Ease::OutCubic},
                                             {Ease::InSine, Ease::OutSine},
                                             {Ease::InBack, Ease::OutBack}};
    const Ease symmetric[] = {Ease::Linear, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutSine,
                              Ease::InOutBack};
    for (int i = 1; i < 100; ++i) {
        // Dividing a whole counter keeps rounding errors from piling up, as they would when adding
        // 0.01 repeatedly.
        const float t = i / 100.0f;
        for (auto [in, out] : mirrors) {
            EXPECT_NEAR(Evaluate(out, t), 1 - Evaluate(in, 1 - t), 1e-5)
                << static_cast<int>(out) << " at " << t;
        }
        for (Ease ease : symmetric) {
            EXPECT_NEAR(Evaluate(ease, t) + Evaluate(ease, 1 - t), 1, 1e-5)
                << static_cast<int>(ease) << " at " << t;
        }
    }
}

TEST(EasingTest, PiecewiseCurvesHaveNoJumps) {
    // The steepest curve (elastic near its start) moves about 0.025 per thousandth; a joint off by a
    // constant moves far more.
    for (Ease ease : kAll) {
        // Each curve starts from its value at t = 0, so a jump right after the start is caught
        // too. The loop includes 1000, which also covers the step onto the exact end value.
        float last = 0;
        for (int i = 1; i <= 1000; ++i) {
            const float value = Evaluate(ease, i / 1000.0f);
            ASSERT_LT(std::abs(value - last), 0.04f) << static_cast<int>(ease) << " at " << i / 1000.0f;
            last = value;
        }
    }
}

}  // namespace
}  // namespace zx
