/*
 * Runs the loading screen in a real scene with an English localization and steps the loop by hand.
 * The tests follow the bar and its text through single, repeated and interrupted moves, then check
 * the analytics event and the closing fade. The expected times come from the default durations, 5
 * seconds for a move and 0.3 for the fade.
 */
#include "src/core/startup/InitialLoadscreen.h"

#include "platform/runtime/Loop.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "src/core/localization/LocalizationHarness_testsupport.h"
#include "src/engagement/IAnalyticsController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Orvane {
namespace {

// Flattens each event to its name followed by key=value pairs, so a test can compare one string.
// The using declaration keeps the base's other SendEvent overloads visible, which this override
// would hide.
class RecordingAnalytics : public Analytics::IAnalyticsController {
public:
    using Analytics::IAnalyticsController::SendEvent;
    void SendEvent(std::string_view name, Analytics::AnalyticsOptions, bool,
                   const std::vector<Analytics::EventParameter>& parameters) override
    {
        std::string line(name);
        for (const auto& p : parameters)
            line += " " + p.key + "=" + p.value.ToText().value_or("");
        events.push_back(line);
    }
    std::vector<std::string> events;
};

// Advance counts in milliseconds, so a whole move is 5000.
constexpr float Move = InitialLoadscreen::DefaultAnimationDuration * 1000.0f;

class InitialLoadscreenTest : public ::testing::Test {
protected:
    InitialLoadscreenTest()
    {
        // Initialized first because SetServices asks for the localized text at once.
        manager->Initialize();
        screen.SetServices(manager.get(), &analytics);
    }
    ~InitialLoadscreenTest() override { manager->Dispose(); }

    Localization::Testing::LocalizationHarness harness{std::string(
        R"({"timestamp": 1, "localizationDictionary": {"en": {"start_loading": "Loading... ${coeff}%"}}})")};
    std::unique_ptr<Localization::LocalizationManager> manager = harness.MakeManager(Platform::SystemLanguage::English);
    RecordingAnalytics analytics;
    Platform::Loop loop;
    Platform::Scene scene{loop};
    Platform::Node& layer = scene.CreateNode("UI");
    // Refers to a component owned by the scene; it must not be used once Close has destroyed its
    // node.
    InitialLoadscreen& screen = InitialLoadscreen::CreateUnder(layer);
};

TEST_F(InitialLoadscreenTest, ShowsNoNumberAtZeroAndThePercentOnceTheBarArrives)
{
    EXPECT_EQ(screen.LoadingText(), "Loading... %");
    screen.SetProgress(0.0f);
    loop.Advance(Move);
    EXPECT_EQ(screen.LoadingText(), "Loading... %");

    screen.SetProgress(0.426f);
    loop.Advance(1.0);
    // After one millisecond the bar is still below 0.5, which rounds to 0 and shows no number.
    EXPECT_LT(screen.BarValue(), 0.5f);
    EXPECT_EQ(screen.LoadingText(), "Loading... %");
    loop.Advance(Move / 2);
    const std::string halfway = screen.LoadingText();
    EXPECT_NE(halfway, "Loading... %");
    EXPECT_NE(halfway, "Loading... 43%");
    loop.Advance(Move);
    EXPECT_FLOAT_EQ(screen.BarValue(), 43.0f);
    EXPECT_EQ(screen.LoadingText(), "Loading... 43%");
}

TEST_F(InitialLoadscreenTest, SixteenStepsRoundHalvesToTheEvenNeighbour)
{
    // 2/16 is 12.5 and goes down to 12, 6/16 is 37.5 and goes up to 38; 3/16 is 18.75 and simply
    // rounds to 19.
    const std::vector<float> expected = {0, 6, 12, 19, 25, 31, 38, 44, 50, 56, 62, 69, 75, 81, 88, 94, 100};
    for (int i = 0; i <= 16; ++i) {
        screen.SetProgress(static_cast<float>(i) / 16.0f);
        loop.Advance(Move);
        EXPECT_FLOAT_EQ(screen.BarValue(), expected[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(screen.LoadingText(),
                  i == 0
                      ? "Loading... %"
                      : "Loading... " + std::to_string(static_cast<int>(expected[static_cast<std::size_t>(i)])) + "%");
    }
}

TEST_F(InitialLoadscreenTest, ANewProgressFinishesTheRunningMoveThenMovesOverTheWholeDuration)
{
    screen.SetProgress(0.5f);
    loop.Advance(Move / 5);
    EXPECT_LT(screen.BarValue(), 50.0f);
    screen.SetProgress(1.0f);
    // No time has passed since the call, so only finishing the first move can have put the bar at
    // 50.
    EXPECT_FLOAT_EQ(screen.BarValue(), 50.0f);
    // 4500 of 5000 ms: a move given only the 4000 ms left from the first would already be at 100.
    loop.Advance(Move * 0.9f);
    EXPECT_GT(screen.BarValue(), 50.0f);
    EXPECT_LT(screen.BarValue(), 100.0f);
    loop.Advance(Move * 0.2f);
    EXPECT_FLOAT_EQ(screen.BarValue(), 100.0f);
}

TEST_F(InitialLoadscreenTest, SendsItsScreenOpenOnTheFirstFrame)
{
    // Building the screen and setting its services must send nothing; the event belongs to Start.
    EXPECT_TRUE(analytics.events.empty());
    loop.RunFrames(1);
    EXPECT_EQ(analytics.events, std::vector<std::string>{"screen_open screen_id=app_loading"});
}

TEST_F(InitialLoadscreenTest, CloseFadesOutLetsInputThroughAndIsDestroyedAfterTheFade)
{
    Platform::CanvasGroup& group = *scene.Find("UI/InitialLoadscreen")->GetComponent<Platform::CanvasGroup>();
    screen.SetProgress(1.0f);
    loop.RunFrames(1);
    screen.Close();
    EXPECT_FALSE(group.BlocksRaycasts());
    EXPECT_TRUE(group.Interactable());
    // Half of the 300 ms fade, which is linear, so alpha is near 0.5 and the node still exists.
    loop.Advance(150.0);
    EXPECT_NEAR(group.Alpha(), 0.5f, 0.05f);
    ASSERT_NE(scene.Find("UI/InitialLoadscreen"), nullptr);
    // Brings the total to 350 ms, past the end of the fade; the node is looked up after one more
    // frame.
    loop.Advance(200.0);
    loop.RunFrames(1);
    EXPECT_EQ(scene.Find("UI/InitialLoadscreen"), nullptr);
    // The bar's move dies with the screen: running on touches nothing.
    loop.Advance(Move);
}

} // namespace
} // namespace Orvane
