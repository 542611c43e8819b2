/*
 * Steps the celebration along its timeline and checks the crown sprite, the alpha and whether the
 * node has left the scene. The fixture builds the node and its elements, and each test then calls
 * Init with a plan and moves the clock.
 */
#include "src/commerce/premium/PremiumSubscriptionActivatedAnimation.h"

#include "platform/render/Texture2D.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

namespace Orvane::Commerce {
namespace {

// Called once for each plan, so the crown checks can tell the weekly sprite from the yearly one by
// pointer.
std::shared_ptr<Platform::Sprite> Picture()
{
    return Platform::Sprite::Create(Platform::Texture2D::Create(4, 4), Platform::Rect(0, 0, 4, 4), {0.5f, 0.5f});
}

// The celebration with a fade of 1 s and a hold of 2 s, on the manual clock.
class CelebrationTest : public ::testing::Test {
protected:
    CelebrationTest()
    {
        node = &scene.CreateNode("Celebration");
        PremiumSubscriptionActivatedAnimation::Elements elements;
        elements.canvasGroup = &node->AddComponent<Platform::CanvasGroup>();
        elements.crownImage = &node->CreateChild("Crown").AddComponent<Platform::Image>();
        elements.skipButton = &node->AddComponent<Platform::Button>();
        elements.weeklySprite = Picture();
        elements.yearlySprite = Picture();
        elements.fadeTime = 1;
        elements.visibleTime = 2;
        animation = &node->AddComponent<PremiumSubscriptionActivatedAnimation>();
        animation->SetElements(elements);
        // The elements are set before this frame because Start takes the skip button from them.
        loop.RunFrames(1);
    }
    float Alpha() const { return animation->GetElements().canvasGroup->Alpha(); }
    // The celebration is the only root the fixture creates, so an empty root list means it was
    // destroyed.
    bool Gone() const { return scene.Roots().empty(); }

    Platform::Loop loop;
    Platform::Scene scene{loop};
    Platform::Node* node = nullptr;
    PremiumSubscriptionActivatedAnimation* animation = nullptr;
};

TEST_F(CelebrationTest, FadesInHoldsFadesOutAndGoesWithThePlansCrown)
{
    animation->Init(true);
    EXPECT_EQ(animation->GetElements().crownImage->GetSprite(), animation->GetElements().weeklySprite);
    EXPECT_FLOAT_EQ(Alpha(), 0);
    loop.Advance(1000);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    loop.Advance(2000);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_FALSE(Gone());
    // Covers the 1 s fade-out with 100 ms to spare.
    loop.Advance(1100);
    loop.RunFrames(2);
    EXPECT_TRUE(Gone());
}

TEST_F(CelebrationTest, ASkipFadesOutFromTheCurrentAlphaAndASecondPressDoesNothing)
{
    animation->Init(false);
    EXPECT_EQ(animation->GetElements().crownImage->GetSprite(), animation->GetElements().yearlySprite);
    loop.Advance(500);
    const float alpha = Alpha();
    // Halfway through the 1 s fade-in; the wide bounds avoid tying the test to an exact alpha.
    ASSERT_GT(alpha, 0.2f);
    ASSERT_LT(alpha, 0.9f);
    animation->GetElements().skipButton->onClick.Invoke();
    animation->GetElements().skipButton->onClick.Invoke();
    // The fade-out takes alpha × the fade time.
    loop.Advance(alpha * 1000 - 100);
    EXPECT_FALSE(Gone());
    EXPECT_GT(Alpha(), 0);
    // The step before ended 100 ms short of the fade's end and this one goes 100 ms past it. From
    // alpha 0.5 that is 400 ms, then 600 ms, around a 500 ms fade.
    loop.Advance(200);
    loop.RunFrames(2);
    EXPECT_TRUE(Gone());
}

} // namespace
} // namespace Orvane::Commerce
