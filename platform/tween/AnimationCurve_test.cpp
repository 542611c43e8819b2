/*
 * Checks curve sampling against values worked out by hand, then runs a tween eased by a curve on a
 * Loop. The cases cover inner points, times outside the keys, unsorted keys and a curve without
 * keys.
 */
#include "platform/tween/AnimationCurve.h"

#include <gtest/gtest.h>

#include "platform/runtime/Loop.h"
#include "platform/tween/Tweens.h"

namespace Platform {
namespace {

TEST(AnimationCurveTest, HermiteSegmentsHonourTangentsAndHoldEnds)
{
    const AnimationCurve flat = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    const AnimationCurve steep({Keyframe{0.0f, 0.0f, 0.0f, 2.0f}, Keyframe{1.0f, 1.0f, 0.0f, 0.0f}});
    // Keys given out of order, over a two-second segment: tangents scale with its length.
    const AnimationCurve wide({Keyframe{3.0f, 1.0f, 0.0f, 0.0f}, Keyframe{1.0f, 0.0f, 0.0f, 0.5f}});
    struct Case {
        const AnimationCurve* curve;
        float time;
        float expected;
    };
    // Flat at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625. Wide at 2.0 is the middle of a span of
    // 2: 0.125 * 2 * 0.5 + 0.5 = 0.625.
    const Case cases[] = {
        {&flat, 0.5f, 0.5f},   {&flat, 0.25f, 0.15625f}, {&flat, -1.0f, 0.0f}, {&flat, 2.0f, 1.0f},
        {&steep, 0.5f, 0.75f}, {&wide, 2.0f, 0.625f},    {&wide, 0.0f, 0.0f},  {&wide, 5.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve->Evaluate(c.time), c.expected, 1e-5f) << "time " << c.time;
    }
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    EXPECT_NEAR(AnimationCurve::Linear(0.0f, 2.0f, 4.0f, 4.0f).Evaluate(1.0f), 2.5f, 1e-6f);
}

TEST(AnimationCurveTest, CurveCanEaseATween)
{
    Loop loop;
    float value = 0.0f;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
        .SetEase(AnimationCurve({Keyframe{0.0f, 0.0f, 0.0f, 2.0f}, Keyframe{1.0f, 1.0f, 0.0f, 0.0f}}));
    loop.Advance(500);
    // Half of the one-second tween samples the curve at 0.5, which gives 0.75, so 0 to 10 stands
    // at 7.5.
    EXPECT_NEAR(value, 7.5f, 1e-4f);
}

} // namespace
} // namespace Platform
