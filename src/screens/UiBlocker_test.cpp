/*
 * Runs the blocker in a small scene with a real loop, a button beneath the shade and simulated
 * taps. The fixture collects clicks, block changes and error logs in plain members, and the tests
 * move time forward with Advance and compare what was collected. A fade takes 300 milliseconds
 * here, so the tests advance 310 to be past its end.
 */
#include "src/screens/UiBlocker.h"

#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "src/core/logging/Vessik.h"

#include <gtest/gtest.h>

namespace Orvane {
namespace {

// The scene's blocker over a button, as the scene template lays them out.
class UiBlockerTest : public ::testing::Test {
protected:
    // The button is created before the blocker, so the shade lies over it. Events are subscribed
    // to before the first frame runs, so nothing reported from then on is missed.
    UiBlockerTest()
    {
        Platform::Screen::SetSize(400, 400);
        canvas.AddComponent<Platform::Canvas>();
        canvas.AddComponent<Platform::GraphicRaycaster>();
        Platform::Node& buttonNode = canvas.CreateChild("Button");
        // Anchors and pivot at the lower corner make the button cover 100 to 200 on both axes, so
        // the taps at 150, 150 hit its middle.
        Place(buttonNode, {0, 0}, {0, 0}, {100, 100}, {100, 100});
        buttonNode.AddComponent<Platform::Image>();
        clicks = buttonNode.AddComponent<Platform::Button>().onClick.Subscribe([this] { ++clicked; });

        blocker = &UiBlocker::CreateUnder(canvas);
        changes = blocker->OnBlockChanged().Subscribe([this](bool shown) { reported.push_back(shown); });
        logs = Vessik::SubscribeLogMessageReceived(
            [this](Platform::LogType type, const std::string& message, const std::string& channel) {
                if (type == Platform::LogType::Error)
                    errors.push_back("[" + channel + "] " + message);
            });
        loop.RunFrames(1);
    }
    // The screen size is global, so it is put back for the tests that follow.
    ~UiBlockerTest() override { Platform::Screen::Reset(); }

    static void Place(Platform::Node& node, Platform::Vector2 anchorMin, Platform::Vector2 anchorMax,
                      Platform::Vector2 position, Platform::Vector2 size)
    {
        Platform::RectTransform& rect = node.Transform();
        rect.SetAnchorMin(anchorMin);
        rect.SetAnchorMax(anchorMax);
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
    }

    // Members are destroyed in reverse order, so the subscriptions go before the lists their
    // callbacks write to, and the loop goes last because the scene and the input refer to it.
    Platform::Loop loop;
    Platform::Scene scene{loop};
    Platform::EventSystem events{loop};
    Platform::TestInputDriver input{loop, events};
    Platform::Node& canvas = scene.CreateNode("Canvas");
    UiBlocker* blocker = nullptr;
    int clicked = 0;
    std::vector<bool> reported;
    std::vector<std::string> errors;
    Platform::Subscription clicks;
    Platform::Subscription changes;
    Platform::Subscription logs;
    // Both hold the same value because only their addresses count as identity.
    const int ownerA = 0;
    const int ownerB = 0;
};

// The second Block falls into the running fade and must not cause a second report. Removing A
// leaves B in the list, so the wanted state stays visible and the list of reports stays at one
// entry.
TEST_F(UiBlockerTest, StaysUpWhileAnyOwnerBlocksAndReportsOnlyAfterTheFinalFade)
{
    blocker->Block(&ownerA, "A");
    blocker->Block(&ownerB, "B");
    EXPECT_TRUE(reported.empty());
    loop.Advance(310);
    EXPECT_EQ(reported, std::vector<bool>{true});
    blocker->Unblock(&ownerA);
    loop.Advance(310);
    EXPECT_EQ(reported, std::vector<bool>{true});
    EXPECT_FALSE(blocker->IsBlockedBy(&ownerA));
    EXPECT_TRUE(blocker->IsBlockedBy(&ownerB));
    blocker->Unblock(&ownerB);
    // 200 milliseconds is still inside the fade-out, so nothing new is reported; the further 110
    // make 310 and pass its end.
    loop.Advance(200);
    EXPECT_EQ(reported, std::vector<bool>{true});
    loop.Advance(110);
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
    EXPECT_FALSE(blocker->IsBlocked());
}

TEST_F(UiBlockerTest, OneOwnerCountsOnceAndAnUnknownOwnerUnblocksAtOnce)
{
    Platform::Task<> shown = blocker->BlockAsync(&ownerA);
    // Blocking again adds no second entry, which is why the single UnblockAsync below is enough to
    // hide the shade.
    blocker->Block(&ownerA);
    loop.Advance(310);
    EXPECT_TRUE(shown.IsCompleted());
    // Owner B never blocked, so Remove finds nothing and the task is complete without any frame
    // passing.
    Platform::Task<> unknown = blocker->UnblockAsync(&ownerB);
    EXPECT_TRUE(unknown.IsCompleted());
    Platform::Task<> hidden = blocker->UnblockAsync(&ownerA);
    EXPECT_FALSE(hidden.IsCompleted());
    loop.Advance(310);
    EXPECT_TRUE(hidden.IsCompleted());
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
}

// The fade-in never finishes, so true is never reported; the request to hide still ends with one
// false.
TEST_F(UiBlockerTest, BlockAndUnblockInOneFrameReportOnlyTheFinalState)
{
    blocker->Block(&ownerA);
    blocker->Unblock(&ownerA);
    loop.Advance(310);
    EXPECT_EQ(reported, std::vector<bool>{false});
}

TEST_F(UiBlockerTest, LongBlockIsLoggedAfterThirtySecondsThenEveryTen)
{
    blocker->Block(&ownerA, "ReadPageScreenManager");
    blocker->Block(&ownerB, "CashierService");
    loop.Advance(300); // the fade; the count starts when it finishes
    // The count stands at about 29 seconds, below the limit of 30. The next 1.5 seconds take it to
    // 30.5 and cause the first error, which moves the limit to 40. Nine more give 39.5, still one
    // error, and the last second passes 40.
    loop.Advance(29000);
    EXPECT_TRUE(errors.empty());
    loop.Advance(1500);
    loop.Advance(9000);
    EXPECT_EQ(errors.size(), 1u);
    loop.Advance(1000);
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "[UiBlocker] Blocker is showing 30 seconds, blockers = ReadPageScreenManager,CashierService",
                  "[UiBlocker] Blocker is showing 40 seconds, blockers = ReadPageScreenManager,CashierService"}));
}

// The same tap is made before, during and after the block; the count stays at 1 only while the
// shade is up.
TEST_F(UiBlockerTest, WhileShownItTakesEveryTap)
{
    input.Tap({150, 150});
    EXPECT_EQ(clicked, 1);
    blocker->Block(&ownerA);
    loop.Advance(310);
    input.Tap({150, 150});
    EXPECT_EQ(clicked, 1);
    blocker->Unblock(&ownerA);
    loop.Advance(310);
    input.Tap({150, 150});
    EXPECT_EQ(clicked, 2);
}

} // namespace
} // namespace Orvane
