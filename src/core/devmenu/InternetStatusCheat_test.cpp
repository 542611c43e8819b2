/*
 * Checks the status page in two parts: the static text and colour functions by a table of states,
 * then the refresh timing of a live component. The second part uses a real connection manager on
 * test doubles, so the test itself decides when a ping is answered and how far the clock moves.
 */
#include "src/core/devmenu/InternetStatusCheat.h"

#include "platform/runtime/Loop.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "src/core/time/InternetConnectionCheckManager.h"
#include "src/core/time/TimeDoubles_testsupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace Orvane::Cheats {
namespace {

TEST(InternetStatusCheat, ShowsTheStateAndTheLastPingInTheStatesColour)
{
    struct Case {
        InternetConnectionState state;
        const char* text;
        Platform::Color color;
    };
    const Platform::Color red(1, 0, 0, 1), green(0, 1, 0, 1), yellow(1, 235.0f / 255.0f, 4.0f / 255.0f, 1);
    // Each state is formatted with the same ping of 120, so differences in the text come from the
    // state alone.
    for (const Case& c : std::vector<Case>{
             {InternetConnectionState::None, "Connection status: 'None' \n Response time: 120 ms", red},
             {InternetConnectionState::Active, "Connection status: 'Active' \n Response time: 120 ms", green},
             {InternetConnectionState::Bad, "Connection status: 'Bad' \n Response time: 120 ms", yellow},
             // Only an inactive connection hides the last measured time.
             {InternetConnectionState::Inactive, "Connection status: 'Inactive' \n Response time: -- ms", red},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(InternetStatusCheat::StatusText(c.state, 120), c.text);
        EXPECT_EQ(InternetStatusCheat::StatusColor(c.state), c.color);
    }
}

TEST(InternetStatusCheat, RefreshesAtOnceAndThenEverySecondWhileEnabled)
{
    Platform::Loop loop(Platform::ClockMode::Manual);
    // Steps of 100 ms make ten frames equal one refresh interval.
    loop.SetManualFrameStep(100);
    Orvane::Testing::TestDevice device;
    Orvane::Testing::ManualPingSender pings;
    InternetConnectionCheckManager connection(pings, device.info, loop);
    Platform::Scene scene(loop);
    Platform::Node& page = scene.CreateNode("ConnectionPage");
    // The page is inactive during wiring, so the refresh in OnEnable already finds its text and
    // manager.
    page.SetActive(false);
    auto& text = page.AddComponent<Platform::Text>();
    auto& cheat = page.AddComponent<InternetStatusCheat>();
    cheat.SetServices(connection);
    cheat.SetText(&text);
    page.SetActive(true);
    // No frame has run yet, so this text can only come from OnEnable.
    EXPECT_EQ(text.GetText(), "Connection status: 'None' \n Response time: 0 ms");

    Platform::Task<> ping = connection.CheckInternetConnection(false);
    loop.Advance(40);
    // Answering the pending ping changes the manager's state, but the page learns of it only at
    // its next poll.
    pings.Last().answer.TrySetResult(1'709'622'489);
    loop.RunFrames(1);
    ASSERT_EQ(connection.ConnectionState(), InternetConnectionState::Active);
    // Not before the second is up.
    EXPECT_EQ(text.GetText(), "Connection status: 'None' \n Response time: 0 ms");
    // These ten frames alone add a full second, so a refresh must fall among them.
    loop.RunFrames(10);
    // The expected ping is read from the manager, so the check does not depend on how the time is
    // measured.
    EXPECT_EQ(text.GetText(),
              "Connection status: 'Active' \n Response time: " + std::to_string(connection.LastPing()) + " ms");
    EXPECT_EQ(text.GetColor(), Platform::Color(0, 1, 0, 1));
}

} // namespace
} // namespace Orvane::Cheats
