/*
 * Checks the burst through its mesh and the random source through its ranges and repeatability.
 * The effect test drives time with the loop and calls UpdateGeometry before each look at the mesh,
 * since scale and age reach the vertices only when it is rebuilt.
 */
#include "platform/ui/UIParticleEffect.h"

#include <gtest/gtest.h>

#include "platform/runtime/Loop.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RandomSource.h"

#include <algorithm>
#include <vector>

namespace Platform {
namespace {

// How far the burst's sparks reach from the centre.
float Reach(const UIParticleEffect& effect)
{
    // The larger of |x| and |y| over all vertices, not the straight-line distance; an empty mesh
    // gives 0.
    float reach = 0.0f;
    for (const UIVertex& v : effect.Mesh().Vertices())
        reach = std::max({reach, std::abs(v.position.x), std::abs(v.position.y)});
    return reach;
}

TEST(UIParticleEffect, TheScaleSizesTheBurstAndZeroHidesIt)
{
    Loop loop;
    Scene scene{loop};
    Node& node = scene.CreateNode("sparks");
    node.Transform().SetSizeDelta({100.0f, 100.0f});
    RandomSource random{3};
    auto& effect = node.AddComponent<UIParticleEffect>();
    effect.SetRandomSource(&random);
    effect.SetParticleCount(8);
    effect.SetLifetime(1.0f);
    effect.Play();
    loop.Advance(250);
    effect.UpdateGeometry();
    ASSERT_EQ(effect.Mesh().VertexCount(), 8u * 4u);
    const float full = Reach(effect);
    effect.SetScale(0.5f);
    effect.UpdateGeometry();
    // Half the scale halves both spread and spark size; 0.75 leaves a margin.
    EXPECT_LT(Reach(effect), full * 0.75f);
    effect.SetScale(0.0f);
    effect.UpdateGeometry();
    EXPECT_EQ(effect.Mesh().VertexCount(), 0u);
    effect.SetScale(1.0f);
    // 250 + 1000 ms is past the one-second lifetime.
    loop.Advance(1000);
    effect.UpdateGeometry();
    EXPECT_FALSE(effect.IsPlaying()) << "the burst is over after its lifetime";
    EXPECT_EQ(effect.Mesh().VertexCount(), 0u);
}

TEST(RandomSource, ASeedGivesTheSameNumbersInTheirRanges)
{
    RandomSource a{42};
    RandomSource b{42};
    for (int i = 0; i < 200; ++i) {
        const int n = a.Range(-10, 10);
        EXPECT_EQ(n, b.Range(-10, 10));
        EXPECT_GE(n, -10);
        EXPECT_LT(n, 10);
        const float v = a.Value();
        EXPECT_EQ(v, b.Value());
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
        const Vector2 p = a.InsideUnitCircle();
        EXPECT_LE(p.x * p.x + p.y * p.y, 1.0f + 1e-5f);
        // The result is dropped; the call keeps b in step with a for the next round.
        b.InsideUnitCircle();
    }
    EXPECT_EQ(a.Range(5, 5), 5);
}

} // namespace
} // namespace Platform
