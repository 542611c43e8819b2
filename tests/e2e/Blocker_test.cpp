/*
 * Sends simulated taps at the app's input blocker and checks when it swallows them, what it
 * reports and what it logs. The fixture signs in, lays a full-window button on the overlay layer
 * and counts its clicks, so a tap that gets through raises the count and a caught one leaves it
 * alone. Simulated time on the app's loop carries the fades and the log reminders.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "src/reader/IReadPageScreenManager.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/screens/UILayers.h"
#include "src/screens/UiBlocker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

// The app's own blocker, with a full-window button on the overlay layer under it.
class BlockerTest : public E2eTest {
protected:
    void SetUp() override
    {
        StartSignedIn();
        events = std::make_unique<Platform::EventSystem>(run->loop);
        input = std::make_unique<Platform::TestInputDriver>(run->loop, *events);
        blocker = &run->Get<UiBlocker>();
        changes = blocker->OnBlockChanged().Subscribe([this](bool shown) { reported.push_back(shown); });
        Platform::Node& node = run->Get<UILayers>().Overlay().CreateChild("FullWindowButton");
        node.Transform().FillParent();
        node.AddComponent<Platform::Image>();
        clicks = node.AddComponent<Platform::Button>().onClick.Subscribe([this] { ++clicked; });
        button = &node;
        run->loop.RunFrames(2);
    }
    void TearDown() override
    {
        // Taken down in the reverse of SetUp: the subscriptions go first, then the tap driver,
        // which was given the event system, then the event system itself. The base class comes
        // last because all of these were built on the running app and its loop.
        clicks.Reset();
        changes.Reset();
        input.reset();
        events.reset();
        E2eTest::TearDown();
    }

    void TapTheButton()
    {
        // The middle is worked out at each tap from the current world rectangle: x 0 with width
        // 360 gives 180.
        const Platform::Rect rect = button->Transform().GetWorldRect();
        input->Tap({rect.x + rect.width / 2, rect.y + rect.height / 2});
    }

    std::unique_ptr<Platform::EventSystem> events;
    std::unique_ptr<Platform::TestInputDriver> input;
    UiBlocker* blocker = nullptr;
    Platform::Node* button = nullptr;
    int clicked = 0;
    std::vector<bool> reported;
    Platform::Subscription clicks;
    Platform::Subscription changes;
    // Only the address matters: it is the key given to Block and Unblock, and the value is not
    // read.
    const int owner = 0;
};

TEST_F(BlockerTest, ABlockShowsAfterItsFadeTakesEveryTapAndLetsThemThroughOnceReleased)
{
    TapTheButton();
    ASSERT_EQ(clicked, 1);

    blocker->Block(&owner, "BlockerTest");
    run->loop.RunFrames(1);
    // The shade catches taps from the start of its fade.
    TapTheButton();
    EXPECT_EQ(clicked, 1);
    EXPECT_FALSE(blocker->IsBlocked());
    EXPECT_TRUE(reported.empty());
    // Time is in milliseconds. IsBlocked and the change event follow the fade, not the call to
    // Block, so both are still unchanged one frame in and both hold after 350 ms.
    run->loop.Advance(350.0);
    EXPECT_TRUE(blocker->IsBlocked());
    EXPECT_EQ(reported, std::vector<bool>{true});
    TapTheButton();
    EXPECT_EQ(clicked, 1);

    blocker->Unblock(&owner);
    run->loop.Advance(350.0);
    EXPECT_FALSE(blocker->IsBlocked());
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
    TapTheButton();
    EXPECT_EQ(clicked, 2);
}

TEST_F(BlockerTest, ABlockerLeftUpIsLoggedAfterThirtyFortyAndFiftySeconds)
{
    blocker->Block(&owner, "BlockerTest");
    run->loop.Advance(350.0);
    ASSERT_TRUE(blocker->IsBlocked());
    // 220 steps of 250 ms make 55 seconds, on top of the 350 ms above: past the reminder at 50 and
    // short of a full minute, so exactly three lines are due.
    for (int quarter = 0; quarter < 55 * 4; ++quarter)
        run->loop.Advance(250.0);
    const std::vector<std::string> lines = log.EntriesWith("Blocker is showing");
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_NE(
            lines[i].find("Blocker is showing " + std::to_string(30 + 10 * i) + " seconds, blockers = BlockerTest"),
            std::string::npos)
            << lines[i];
    blocker->Unblock(&owner);
}

TEST_F(BlockerTest, OpeningAComicBlocksInputUntilItIsOpenThenReleasesIt)
{
    const nlohmann::json title =
        backEnd.GetJson("/api/v2/toons/toons/1?include=episodes", *run->Auth().Token())["data"];
    ASSERT_EQ(title.at("type").get<std::string>(), "comic");
    const int episodeId = title.at("episodes").at(0).at("id").get<int>();
    auto& reader = run->Managers()->Resolve<Reader::ReadPageScreenManager>();

    run->Managers()->Resolve<Reader::IReadPageScreenManager>().OpenOrUpdateAsync(1, episodeId, false);
    run->loop.RunFrames(1);
    ASSERT_TRUE(reader.IsLoading());
    TapTheButton();
    EXPECT_EQ(clicked, 0);

    // The loading flag alone is not enough: the block reports itself only after its fade, so the
    // wait also needs the first report before front() can be read.
    ASSERT_TRUE(run->WaitUntil([&] { return reader.Screen() && !reader.IsLoading() && !reported.empty(); }));
    EXPECT_EQ(reported.front(), true);
    ASSERT_TRUE(run->WaitUntil([&] { return reported.size() == 2 && !blocker->IsBlocked(); }));
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
    TapTheButton();
    EXPECT_EQ(clicked, 1);
}

} // namespace
} // namespace Orvane::E2e
