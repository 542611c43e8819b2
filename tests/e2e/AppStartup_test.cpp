#include "tests/e2e/AppStart_testsupport.h"
#include "tests/e2e/BackEnd_testsupport.h"

#include "app/startup/SceneZero.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "src/backend/identity/AuthService.h"
#include "src/backend/identity/UserProfile.h"
#include "src/backend/resources/TagsData.h"
#include "src/core/config/FirebaseController.h"
#include "src/core/startup/AppStatistics.h"
#include "src/core/startup/InitialLoadscreen.h"
#include "src/core/storage/AppPreferences.h"
#include "src/engagement/GdprController.h"
#include "src/engagement/IGdprController.h"
#include "src/screens/EarlyScreenManager.h"
#include "src/screens/BaseScreen.h"
#include "src/screens/IMainScreen.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UILayers.h"
#include "src/screens/UniversalPopup.h"
#include "src/ui/helpers/TextButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Orvane::E2e {
namespace {

constexpr const char* CreateGhostPath = "/api/v2/account/mobile/create-ghost";
constexpr const char* AccountInfoPath = "/api/v2/account/info";
constexpr const char* TagsPath = "/api/v1/tags";

class AppStartupTest : public ::testing::Test {
protected:
    AppStart& Start(ManagersContainerCreator::Settings driver = {}, std::filesystem::path folder = {})
    {
        app.reset();
        app = std::make_unique<AppStart>(folder.empty() ? dataDir.Path() : folder, backEnd.Root(), driver);
        return *app;
    }
    int LaunchCount() { return AppStatistics::AppLaunchCount(app->Project().Resolve<StorageSystem::AppPreferences>()); }
    UniversalPopup* StartPopup() { return app->StartPopup(); }
    bool LoadscreenGone() { return app->Get<UILayers>().Loadscreen().ChildCount() == 0; }
    UniversalPopup* TermsPopup() { return app->TermsPopup(); }
    bool FinishStart() { return app->FinishStart(); }

    BackEnd backEnd;
    Platform::Testing::TempFolder dataDir;
    std::unique_ptr<AppStart> app;
};

TEST_F(AppStartupTest, AFirstStartRunsEveryStepToTheFirstScreen)
{
    AppStart& a = Start();
    InitialLoadscreen& loadscreen = a.Get<InitialLoadscreen>();
    EXPECT_EQ(a.Managers(), nullptr);
    // The terms come first; nothing is created before they are accepted.
    ASSERT_TRUE(a.WaitUntil([&] { return TermsPopup() != nullptr; }));
    EXPECT_TRUE(backEnd.RequestsTo("POST", CreateGhostPath).empty());
    EXPECT_FALSE(a.Driver().IsStartFinished());
    TermsPopup()->PressButton(0);
    ASSERT_TRUE(a.WaitForStart());
    ASSERT_NE(a.Managers(), nullptr);
    EXPECT_TRUE(a.Get<Analytics::IGdprController>().GdprApplyTask().IsCompletedSuccessfully());

    // The calls of the start, each once: ping, ghost, tags, remote configuration, texts.
    EXPECT_GE(backEnd.RequestsTo("GET", "/api/v1/system/ping").size(), 1u);
    EXPECT_EQ(backEnd.RequestsTo("POST", CreateGhostPath).size(), 1u);
    EXPECT_GE(backEnd.RequestsTo("GET", TagsPath).size(), 1u);
    EXPECT_EQ(backEnd.RequestsTo("GET", "/config/remote-config.json").size(), 1u);
    EXPECT_TRUE(a.WaitUntil([&] { return !backEnd.RequestsTo("GET", "/api/v1/system/localization-file").empty(); }));
    EXPECT_TRUE(a.Get<Login::UserProfile>().IsInitialized());
    EXPECT_TRUE(a.Get<Protocol::TagsData>().IsInitializationCompleted());
    EXPECT_EQ(LaunchCount(), 1);

    // Progress to 100 %, the close one frame later, the fade, and the screen is gone.
    a.loop.Advance(InitialLoadscreen::DefaultAnimationDuration * 1000.0);
    EXPECT_FLOAT_EQ(loadscreen.BarValue(), 100.0f);
    EXPECT_EQ(loadscreen.LoadingText(), "Loading... 100%");
    a.loop.Advance(InitialLoadscreen::DefaultFadeTime * 1000.0 + 20.0);
    a.loop.RunFrames(1);
    EXPECT_TRUE(LoadscreenGone());

    // The first-screen router opened the main screen on the regular stack.
    auto& screens = a.Managers()->Resolve<ScreenManager>();
    ASSERT_NE(screens.GetTopScreen(), nullptr);
    EXPECT_NE(dynamic_cast<IMainScreen*>(screens.GetTopScreen()), nullptr);
    EXPECT_EQ(StartPopup(), nullptr);
}

// A finger on the window reaches the app's buttons: the canvas takes taps.
TEST_F(AppStartupTest, ATapOnTheTermsButtonAcceptsThemAndTheStartGoesOn)
{
    AppStart& a = Start();
    Platform::EventSystem events(a.loop);
    Platform::TestInputDriver input(a.loop, events);
    ASSERT_TRUE(a.WaitUntil([&] { return TermsPopup() != nullptr; }));
    a.loop.RunFrames(60);
    ASSERT_FALSE(TermsPopup()->Buttons().empty());
    const Platform::Rect button = TermsPopup()->Buttons().front().view->GetNode().Transform().GetWorldRect();
    input.Tap({button.x + button.width / 2, button.y + button.height / 2});
    ASSERT_TRUE(a.WaitForStart());
    EXPECT_NE(a.Managers(), nullptr);
    EXPECT_EQ(backEnd.RequestsTo("POST", CreateGhostPath).size(), 1U);
}

TEST_F(AppStartupTest, AFailedStartShowsItsPopupWhoseButtonReloadsTheEarlyPhaseOnly)
{
    struct Case {
        nlohmann::json fault;
        const char* screenId;
    };
    const std::vector<Case> cases = {
        {{{"path", TagsPath}, {"status", 503}}, "service_unavailable_popup"},
        {{{"path", CreateGhostPath}, {"status", 503}}, "service_unavailable_popup"},
        {{{"path", TagsPath}, {"drop", true}}, "error_popup"},
    };
    for (const Case& c : cases) {
        backEnd.ClearFaults();
        backEnd.AddFault(c.fault);
        Platform::Testing::TempFolder caseData;
        AppStart& a = Start({}, caseData.Path());
        const int launches = LaunchCount();
        ASSERT_TRUE(FinishStart()) << c.fault.dump();
        EXPECT_EQ(a.Managers(), nullptr);
        UniversalPopup* popup = StartPopup();
        ASSERT_NE(popup, nullptr) << c.fault.dump();
        EXPECT_EQ(popup->AnalyticsScreenId(), c.screenId) << c.fault.dump();
        a.loop.RunFrames(1);
        a.loop.Advance(InitialLoadscreen::DefaultFadeTime * 1000.0 + 20.0);
        a.loop.RunFrames(1);
        EXPECT_TRUE(LoadscreenGone()) << "the loading screen closes also after a failure";

        auto* firebase = &a.Project().Resolve<Config::FirebaseController>();
        backEnd.ClearFaults();
        popup->PressButton(0);
        ASSERT_TRUE(a.WaitUntil([&] { return a.SceneLoads() == 2; }));
        ASSERT_TRUE(FinishStart());
        EXPECT_NE(a.Managers(), nullptr) << "a new start with new early services";
        EXPECT_EQ(StartPopup(), nullptr);
        EXPECT_EQ(&a.Project().Resolve<Config::FirebaseController>(), firebase);
        EXPECT_EQ(LaunchCount(), launches);
        EXPECT_FALSE(LoadscreenGone()) << "a new loading screen came with the scene";
        app.reset();
    }
}

TEST_F(AppStartupTest, ASecondStartWithTheStoredTokenCreatesNoGhostAndRefreshesTheAccount)
{
    Start();
    ASSERT_TRUE(FinishStart());
    ASSERT_NE(app->Managers(), nullptr);
    const auto token = app->Get<Login::AuthService>().Token();
    ASSERT_TRUE(token.has_value());
    app.reset();
    backEnd.ClearRequests();

    AppStart& second = Start();
    ASSERT_TRUE(second.WaitForStart()) << "no terms asked again";
    ASSERT_NE(second.Managers(), nullptr);
    EXPECT_TRUE(backEnd.RequestsTo("POST", CreateGhostPath).empty());
    const nlohmann::json info = backEnd.RequestsTo("GET", AccountInfoPath);
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(second.Get<Login::AuthService>().Token(), token);
    EXPECT_EQ(LaunchCount(), 2);
}

TEST_F(AppStartupTest, ADemandedNewerVersionShowsTheUpdatePopupOnceAndTheAppStaysBlocked)
{
    backEnd.AddFault({{"path", "/api/v1/*"}, {"min_app_version", "9.0.0"}});
    AppStart& a = Start();
    const auto updatePopups = [&] {
        int count = 0;
        for (BaseScreen* screen : a.Get<EarlyScreenManager>().Screens())
            if (auto* popup = dynamic_cast<UniversalPopup*>(screen); popup && popup->HeaderKey() == "update_need_title")
                ++count;
        return count;
    };
    ASSERT_TRUE(a.WaitUntil([&] { return updatePopups() > 0; }));
    // Later calls meet the same demand; the popup stays the only one, and its button keeps it.
    ASSERT_TRUE(a.WaitUntil([&] { return backEnd.Requests().size() >= 3; }));
    a.loop.RunFrames(5);
    EXPECT_EQ(updatePopups(), 1);
    auto* popup = dynamic_cast<UniversalPopup*>(a.Get<EarlyScreenManager>().GetTopScreen());
    ASSERT_NE(popup, nullptr);
    popup->PressButton(0);
    a.loop.RunFrames(2);
    EXPECT_EQ(updatePopups(), 1);
    EXPECT_EQ(a.Managers(), nullptr);
    EXPECT_FALSE(a.Driver().IsStartFinished());
}

TEST_F(AppStartupTest, AReloadWithCallsInFlightDisposesEverythingOfTheOldScene)
{
    // The tags call hangs at the back end while the app reloads.
    backEnd.AddFault({{"path", TagsPath}, {"delay_ms", 2000}, {"times", 1}});
    AppStart& a = Start();
    ASSERT_TRUE(a.WaitUntil([&] { return !backEnd.RequestsTo("GET", TagsPath).empty() && TermsPopup(); }));
    EXPECT_FALSE(a.Driver().IsStartFinished());
    a.Driver().Reload();
    ASSERT_TRUE(a.WaitUntil([&] { return a.SceneLoads() == 2; }));
    ASSERT_TRUE(FinishStart());
    ASSERT_NE(a.Managers(), nullptr);
    // The old call's answer arrives into nothing: the new start has its own.
    ASSERT_TRUE(a.WaitUntil([&] { return backEnd.RequestsTo("GET", TagsPath).size() >= 2; }));
    a.loop.RunFrames(3);
    EXPECT_EQ(a.Early().ChildCount(), 1u);
}

} // namespace
} // namespace Orvane::E2e
