#include "src/core/devmenu/InternetStatusCheat.h"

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

} // namespace
} // namespace Orvane::Cheats
