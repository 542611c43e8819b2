/*
 * Moves one component between screens and out of them, checking both the values it is told and how
 * often it is told.
 */
#include "src/screens/ScreenEventsDispatcherBehaviour.h"

#include "src/screens/ScreenStackFixture_testsupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace Orvane::Testing {
namespace {

class FocusFollower : public ScreenEventsDispatcherBehaviour {
public:
    // Keeps each notification in order, so a repeated one shows up as an extra entry.
    std::vector<std::optional<bool>> seen;

protected:
    void OnScreenFocusChanged(std::optional<bool> hasFocus) override { seen.push_back(hasFocus); }
};

TEST(ScreenEventsDispatcher, FollowsTheFocusOfTheScreenItSitsIn)
{
    ScreenStackFixture t;
    ShopScreen& shop = t.Open<ShopScreen>("shop");
    FocusFollower& follower = shop.GetNode().CreateChild("preview").AddComponent<FocusFollower>();
    // Awake subscribes before it looks up the screen, so the change from no value to true is
    // already recorded.
    EXPECT_EQ(follower.seen, (std::vector<std::optional<bool>>{true}));
    EXPECT_EQ(follower.ScreenHasFocus(), true);

    ProfileScreen& profile = t.Open<ProfileScreen>("profile");
    EXPECT_EQ(follower.seen.back(), false);

    // Moved into a screen whose focus differs: told once; into one with the same focus: not told.
    follower.GetNode().SetParent(&profile.GetNode(), false);
    EXPECT_EQ(follower.seen.back(), true);
    const std::size_t count = follower.seen.size();
    NoAdsPopup& popup = t.Open<NoAdsPopup>("popup");
    // The popup takes focus from the profile screen, which adds one false. The shop is unfocused
    // too, so the move below leaves the count unchanged.
    EXPECT_EQ(follower.seen.size(), count + 1);
    follower.GetNode().SetParent(&shop.GetNode(), false);
    EXPECT_EQ(follower.seen.size(), count + 1);
    // Out of every screen: no value.
    follower.GetNode().SetParent(nullptr, false);
    EXPECT_EQ(follower.seen.back(), std::nullopt);
    EXPECT_EQ(follower.ScreenHasFocus(), std::nullopt);
    popup.CloseScreen();
}

} // namespace
} // namespace Orvane::Testing
