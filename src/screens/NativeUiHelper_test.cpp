/*
 * Shows both alerts through a local implementation that can press buttons by label, then checks
 * the recorded texts and the analytics events.
 */
#include "src/screens/NativeUiHelper.h"

#include "platform/sdk/LocalNativeAlerts.h"
#include "src/backend/client/FakeLocalizationManager_testsupport.h"
#include "src/screens/ScreenStackFixture_testsupport.h"

#include <gtest/gtest.h>

namespace Orvane::Testing {
namespace {

TEST(NativeUiHelper, AlertsAreDrawnInTheWindowAndReportTheirScreen)
{
    ScreenStackFixture t;
    // Gives each key back as its text, so the expected titles and labels below are the keys
    // themselves.
    FakeLocalizationManager texts;
    Platform::LocalNativeAlerts alerts(t.scene);
    NativeUiHelper helper(texts, t.analytics, alerts);

    helper.ShowSettingsPopup();
    ASSERT_NE(alerts.OpenDialog(), nullptr);
    EXPECT_TRUE(alerts.Press("close_btn"));
    // The dialog is expected to be gone once a frame has run after the press.
    t.loop.RunFrames(1);
    EXPECT_EQ(alerts.OpenDialog(), nullptr);

    helper.ShowErrorPopup();
    EXPECT_TRUE(alerts.Press("ok_btn"));
    // The log keeps alerts that were already closed, in the order they were shown.
    ASSERT_EQ(alerts.Log().size(), 2u);
    EXPECT_EQ(alerts.Log()[0].title, "perm_common_title");
    EXPECT_EQ(alerts.Log()[0].message, "perm_common_subtitle");
    EXPECT_EQ(alerts.Log()[0].labels, (std::vector<std::string>{"settings_btn", "close_btn"}));
    EXPECT_EQ(alerts.Log()[1].title, "oops_popup");
    EXPECT_EQ(alerts.Log()[1].message, "no_connection_popup");
    EXPECT_EQ(alerts.Log()[1].labels, std::vector<std::string>{"ok_btn"});
    // The fixture's analytics write to this journal, so it proves one event per alert, in order.
    EXPECT_EQ(t.journal,
              (Journal{"screen_open screen_id=native_settings_popup", "screen_open screen_id=native_error_popup"}));
}

} // namespace
} // namespace Orvane::Testing
