/*
 * Starts the whole app over and over against a test back end and checks what the user sees, what
 * was requested and what was built. The fixture owns the back end, a data folder and the running
 * app; a test starts the app through it, turns the loop until a condition holds, then looks at
 * containers, screens and recorded requests. Faults are set on the back end before the start they
 * should hit. A second part lists the classes that the project, early and regular containers must
 * bind and compares the lists with the containers of a finished start.
 */
#include "tests/e2e/AppStart_testsupport.h"
#include "tests/e2e/BackEnd_testsupport.h"

#include "app/startup/SceneZero.h"
#include "src/community/intents/ChatHistoryDownloader.h"
#include "src/community/intents/WebViewIntentProcessor.h"
#include "src/engagement/rateus/RateUsManager.h"
#include "src/engagement/support/SupportEmailSender.h"
#include "src/community/UgmcAuthService.h"
#include "src/community/UgmcClient.h"
#include "src/community/UgmcFacade.h"
#include "src/community/UgmcProfileService.h"
#include "src/community/UgmcSharingConfig.h"
#include "src/community/WebViewService.h"
#include "src/community/WebViewTemplate.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/di/TypeName.h"
#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "src/backend/identity/AuthService.h"
#include "src/backend/identity/UserProfile.h"
#include "src/backend/resources/TagsData.h"
#include "src/commerce/CurrenciesManager.h"
#include "src/commerce/ToonsAccessManager.h"
#include "src/commerce/subscriptions/SubscriptionManager.h"
#include "src/commerce/premium/FakeUsersManager.h"
#include "src/commerce/premium/PremiumSubscriptionManager.h"
#include "src/commerce/store/StoreBadgesManager.h"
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
#include "src/commerce/CountersLayout.h"
#include "src/commerce/CountersManager.h"
#include "src/screens/UniversalPopup.h"
#include "src/ui/helpers/TextButton.h"
#include "src/backend/client/AppSettings.h"
#include "src/backend/client/Client.h"
#include "src/backend/client/ServerEndpointsConfig.h"
#include "src/backend/identity/LoginServiceSelector.h"
#include "src/community/login/AppleLoginService.h"
#include "src/community/login/FacebookController.h"
#include "src/community/login/GoogleLoginService.h"
#include "src/community/login/LoginController.h"
#include "src/community/login/LoginFlow.h"
#include "src/community/profile/UserProfileDeletedController.h"
#include "src/engagement/newsletter/NewsletterController.h"
#include "src/commerce/AutoUnlockService.h"
#include "src/commerce/PassManager.h"
#include "src/commerce/bank/BankController.h"
#include "src/commerce/bank/BankEmergencyUnblocker.h"
#include "src/commerce/bank/BankUiManager.h"
#include "src/commerce/bank/ProductAvailabilityChecker.h"
#include "src/commerce/bank/ProductLoader.h"
#include "src/commerce/cashier/CashierService.h"
#include "src/commerce/notifier/BankNotifier.h"
#include "src/commerce/validation/PaymentValidationService.h"
#include "src/core/config/CacheCleanupManager.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/RemoteConfigController.h"
#include "src/core/localization/LanguageNameService.h"
#include "src/core/localization/LocalizationManager.h"
#include "src/core/logging/LogsController.h"
#include "src/core/startup/ApplicationFocusDispatcher.h"
#include "src/core/startup/ManagersContainerCreator.h"
#include "src/core/startup/ManagersFacade.h"
#include "src/core/startup/TargetFramerateSetter.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/core/storage/LocalStorage.h"
#include "src/core/time/InternetConnectionCheckManager.h"
#include "src/core/time/SleepTimeoutManager.h"
#include "src/core/time/SlowUpdateDispatcher.h"
#include "src/core/time/TimeManager.h"
#include "src/core/util/RoutineHost.h"
#include "src/discovery/OnboardingManager.h"
#include "src/engagement/AdvertisingIdController.h"
#include "src/engagement/AnalyticsController.h"
#include "src/engagement/SharingManager.h"
#include "src/engagement/AppLovinAdProvider.h"
#include "src/engagement/AppLovinManager.h"
#include "src/engagement/AppsFlyerManager.h"
#include "src/engagement/AttController.h"
#include "src/engagement/CmpManager.h"
#include "src/engagement/notifications/DaysSinceLaunchNotificationsManager.h"
#include "src/engagement/notifications/MobileNotificationsManager.h"
#include "src/engagement/ads/AdManager.h"
#include "src/reader/ReadPageNovelSettingsController.h"
#include "src/reader/ReadPageTheme.h"
#include "src/reader/ReadingProgressEventDispatcher.h"
#include "src/reader/TextHeightCalculator.h"
#include "src/reader/TextSettings.h"
#include "src/reader/ToonReadingProgressService.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/media/video/VideoScreenManager.h"
#include "src/media/video/screen/VideoPlayerFactory.h"
#include "platform/media/DeviceMuteState.h"
#include "src/screens/BackButtonHandler.h"
#include "src/screens/NativeUiHelper.h"
#include "src/screens/ScreenFactory.h"
#include "src/screens/ScreenManagerHelper.h"
#include "src/screens/ScreenShowRulesRegistry.h"
#include "src/screens/ScreensRegistry.h"
#include "src/screens/ScreensRegistryManager.h"
#include "src/screens/UiBlocker.h"
#include "src/media/preview/VideoPreviewController.h"
#include "platform/media/MpvPreviewPlayer.h"
#include "platform/media/audio/MpvAudioEngine.h"
#include "src/media/audio/AudioClipLoader.h"
#include "src/media/audio/AudioPlayer.h"
#include "src/screens/UniversalPopupHelper.h"
#include "src/screens/hints/HintService.h"
#include "src/screens/launch/DeepLinkToonLoader.h"
#include "src/screens/launch/LaunchManager.h"
#include "src/series/likes/FavoritesManager.h"
#include "src/series/likes/LikesFavoritesCountManager.h"
#include "src/series/likes/LikesManager.h"
#include "src/series/page/ComicPageScreensManager.h"
#include "src/screens/launch/PlayerDeepLinksSource.h"
#include "src/screens/launch/RuntimeDeepLinksManager.h"
#include "src/screens/network/NetworkErrorsScreenManager.h"
#include "src/screens/version/AppVersionManager.h"
#include "src/screens/version/UpdateGame.h"
#include "src/ui/BlurredSpritesManager.h"
#include "src/ui/keyboard/KeyboardVisibilityService.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace Orvane::E2e {
namespace {

// CreateGhostPath and TagsPath serve both to look up recorded requests and to place faults, so a
// changed route must be changed here for both uses to keep matching.
constexpr const char* CreateGhostPath = "/api/v2/account/mobile/create-ghost";
constexpr const char* AccountInfoPath = "/api/v2/account/info";
constexpr const char* TagsPath = "/api/v1/tags";

// Holds one app at a time. The helpers below dereference `app`, so they are usable only between
// Start() and the next app.reset().
class AppStartupTest : public ::testing::Test {
protected:
    // An empty `folder` means the fixture's own data folder, so two plain Start() calls in one
    // test act as two launches of the same install. A folder passed in gives an install of its
    // own.
    AppStart& Start(ManagersContainerCreator::Settings driver = {}, std::filesystem::path folder = {})
    {
        // The old app has to go first: assigning straight from make_unique would build the new one
        // while the old one still lived, and both would work on the same data folder.
        app.reset();
        app = std::make_unique<AppStart>(folder.empty() ? dataDir.Path() : folder, backEnd.Root(), driver);
        return *app;
    }
    // Reads the count from the preferences in the project container, which outlives a scene
    // reload; the count can thus tell a launch from a reload.
    int LaunchCount() { return AppStatistics::AppLaunchCount(app->Project().Resolve<StorageSystem::AppPreferences>()); }
    UniversalPopup* StartPopup() { return app->StartPopup(); }
    // The loading screen counts as gone once its layer has no child left, so this stays false
    // during the fade.
    bool LoadscreenGone() { return app->Get<UILayers>().Loadscreen().ChildCount() == 0; }
    UniversalPopup* TermsPopup() { return app->TermsPopup(); }
    bool FinishStart() { return app->FinishStart(); }

    // Members are destroyed in reverse order: the app goes first, while the back end it talks to
    // and the folder it writes to still exist. Keep `app` last.
    BackEnd backEnd;
    Platform::Testing::TempFolder dataDir;
    std::unique_ptr<AppStart> app;
};

TEST_F(AppStartupTest, AFirstStartRunsEveryStepToTheFirstScreen)
{
    // The data folder is new, so this start has neither accepted terms nor a stored token and has
    // to take the longest path.
    AppStart& a = Start();
    // Taken before the start because the bar and its text are read later, after the progress has
    // run but before the fade removes the screen.
    InitialLoadscreen& loadscreen = a.Get<InitialLoadscreen>();
    EXPECT_EQ(a.Managers(), nullptr);
    // The terms come first; nothing is created before they are accepted.
    ASSERT_TRUE(a.WaitUntil([&] { return TermsPopup() != nullptr; }));
    EXPECT_TRUE(backEnd.RequestsTo("POST", CreateGhostPath).empty());
    EXPECT_FALSE(a.Driver().IsStartFinished());
    // The start waits at this point. Pressing the first button is what lets it go on to the ghost
    // account and the managers container, so the checks above must stay before it.
    TermsPopup()->PressButton(0);
    ASSERT_TRUE(a.WaitForStart());
    ASSERT_NE(a.Managers(), nullptr);
    EXPECT_TRUE(a.Get<Analytics::IGdprController>().GdprApplyTask().IsCompletedSuccessfully());

    // The calls of the start, each once: ping, ghost, tags, remote configuration, texts.
    EXPECT_GE(backEnd.RequestsTo("GET", "/api/v1/system/ping").size(), 1u);
    // Creating the ghost and loading the remote configuration must happen exactly once. Ping and
    // tags are only given a lower bound, so a repeated call of those does not fail the test.
    EXPECT_EQ(backEnd.RequestsTo("POST", CreateGhostPath).size(), 1u);
    EXPECT_GE(backEnd.RequestsTo("GET", TagsPath).size(), 1u);
    EXPECT_EQ(backEnd.RequestsTo("GET", "/config/remote-config.json").size(), 1u);
    // The request for the texts may still be outstanding when the start tasks have completed, so
    // it is waited for instead of being counted at once.
    EXPECT_TRUE(a.WaitUntil([&] { return !backEnd.RequestsTo("GET", "/api/v1/system/localization-file").empty(); }));
    EXPECT_TRUE(a.Get<Login::UserProfile>().IsInitialized());
    EXPECT_TRUE(a.Get<Protocol::TagsData>().IsInitializationCompleted());
    EXPECT_EQ(LaunchCount(), 1);

    // Progress to 100 %, the close one frame later, the fade, and the screen is gone.
    a.loop.Advance(InitialLoadscreen::DefaultAnimationDuration * 1000.0);
    // The bar is read after exactly one animation duration on the manual clock, and before any
    // fade time has been advanced.
    EXPECT_FLOAT_EQ(loadscreen.BarValue(), 100.0f);
    EXPECT_EQ(loadscreen.LoadingText(), "Loading... 100%");
    // The constant is in seconds and Advance takes milliseconds. The extra 20 ms carry the clock
    // past the end of the fade: a fade of 0.5 s would give a step of 520 ms. The frame after it
    // lets the removal take effect before the layer is checked.
    a.loop.Advance(InitialLoadscreen::DefaultFadeTime * 1000.0 + 20.0);
    a.loop.RunFrames(1);
    EXPECT_TRUE(LoadscreenGone());

    // The first-screen router opened the main screen on the regular stack.
    auto& screens = a.Managers()->Resolve<ScreenManager>();
    // Asks for the interface, not for a concrete class, so another main screen passes as long as
    // it implements IMainScreen. The early stack must be empty by then, which shows that the terms
    // popup was closed and no error popup followed.
    ASSERT_NE(screens.GetTopScreen(), nullptr);
    EXPECT_NE(dynamic_cast<IMainScreen*>(screens.GetTopScreen()), nullptr);
    EXPECT_EQ(StartPopup(), nullptr);
}

// A finger on the window reaches the app's buttons: the canvas takes taps.
TEST_F(AppStartupTest, ATapOnTheTermsButtonAcceptsThemAndTheStartGoesOn)
{
    AppStart& a = Start();
    // Both objects work on the app's own loop, so the tap travels through the frames that the
    // waits below run. No button method is called directly in this test.
    Platform::EventSystem events(a.loop);
    Platform::TestInputDriver input(a.loop, events);
    ASSERT_TRUE(a.WaitUntil([&] { return TermsPopup() != nullptr; }));
    // The tap goes to a fixed point, so the popup gets sixty frames to take its place before the
    // button's rectangle is read.
    a.loop.RunFrames(60);
    ASSERT_FALSE(TermsPopup()->Buttons().empty());
    // The world rectangle gives the point to tap, its centre: with x = 100 and width = 40 the tap
    // lands at x = 120. The button list is checked for being empty first, since front() on an
    // empty list is undefined.
    const Platform::Rect button = TermsPopup()->Buttons().front().view->GetNode().Transform().GetWorldRect();
    input.Tap({button.x + button.width / 2, button.y + button.height / 2});
    ASSERT_TRUE(a.WaitForStart());
    EXPECT_NE(a.Managers(), nullptr);
    // One ghost request shows that the tap had the same effect as pressing the button in code, and
    // that it was not taken twice.
    EXPECT_EQ(backEnd.RequestsTo("POST", CreateGhostPath).size(), 1U);
}

// Runs a failing start, checks its popup, then repairs the back end and presses the popup's
// button. What must be new afterwards is the scene with its early services; the project container
// and the launch count must stay as they were.
TEST_F(AppStartupTest, AFailedStartShowsItsPopupWhoseButtonReloadsTheEarlyPhaseOnly)
{
    struct Case {
        nlohmann::json fault;
        const char* screenId;
    };
    // The popup depends on the kind of failure: an answer with status 503 leads to the service
    // popup, whichever of the two calls gets it, while a dropped connection leads to the general
    // error popup.
    const std::vector<Case> cases = {
        {{{"path", TagsPath}, {"status", 503}}, "service_unavailable_popup"},
        {{{"path", CreateGhostPath}, {"status", 503}}, "service_unavailable_popup"},
        {{{"path", TagsPath}, {"drop", true}}, "error_popup"},
    };
    for (const Case& c : cases) {
        // Faults stay on the back end until cleared, so each case begins by removing what an
        // earlier one set.
        backEnd.ClearFaults();
        backEnd.AddFault(c.fault);
        // A folder of its own makes each case a first install. With a token left by an earlier
        // case no ghost would be requested, and the fault on that path would never be met.
        Platform::Testing::TempFolder caseData;
        AppStart& a = Start({}, caseData.Path());
        // Remembered before the failure and compared after the reload, which must not count as
        // another launch.
        const int launches = LaunchCount();
        // FinishStart tells that the start tasks have ended, not that they succeeded. A failed
        // start returns true here as well, and the null managers container below is what shows the
        // failure.
        ASSERT_TRUE(FinishStart()) << c.fault.dump();
        EXPECT_EQ(a.Managers(), nullptr);
        UniversalPopup* popup = StartPopup();
        ASSERT_NE(popup, nullptr) << c.fault.dump();
        EXPECT_EQ(popup->AnalyticsScreenId(), c.screenId) << c.fault.dump();
        a.loop.RunFrames(1);
        a.loop.Advance(InitialLoadscreen::DefaultFadeTime * 1000.0 + 20.0);
        a.loop.RunFrames(1);
        EXPECT_TRUE(LoadscreenGone()) << "the loading screen closes also after a failure";

        // The address is compared after the reload: the same object means that the project
        // container was kept and not built again.
        auto* firebase = &a.Project().Resolve<Config::FirebaseController>();
        // The fault has to be gone before the button is pressed, or the reloaded start would meet
        // it again and end in the same popup.
        backEnd.ClearFaults();
        popup->PressButton(0);
        // The first scene load counts as 1, so 2 means that the reload has happened. From here on
        // `popup` belongs to the old scene and must not be used.
        ASSERT_TRUE(a.WaitUntil([&] { return a.SceneLoads() == 2; }));
        ASSERT_TRUE(FinishStart());
        EXPECT_NE(a.Managers(), nullptr) << "a new start with new early services";
        EXPECT_EQ(StartPopup(), nullptr);
        EXPECT_EQ(&a.Project().Resolve<Config::FirebaseController>(), firebase);
        EXPECT_EQ(LaunchCount(), launches);
        EXPECT_FALSE(LoadscreenGone()) << "a new loading screen came with the scene";
        // The app must be gone before `caseData` is destroyed at the end of this pass, because it
        // still uses that folder.
        app.reset();
    }
}

TEST_F(AppStartupTest, ASecondStartWithTheStoredTokenCreatesNoGhostAndRefreshesTheAccount)
{
    Start();
    ASSERT_TRUE(FinishStart());
    ASSERT_NE(app->Managers(), nullptr);
    // `const auto` keeps a copy, so the token can still be compared after the first app has been
    // destroyed.
    const auto token = app->Get<Login::AuthService>().Token();
    ASSERT_TRUE(token.has_value());
    app.reset();
    // Cleared after the first app is gone, so that the record holds only what the second start
    // sends.
    backEnd.ClearRequests();

    AppStart& second = Start();
    // WaitForStart accepts nothing on the user's behalf. Had the terms been asked for again, the
    // start would stay waiting and this would run into its time limit; FinishStart would hide that
    // by accepting them.
    ASSERT_TRUE(second.WaitForStart()) << "no terms asked again";
    ASSERT_NE(second.Managers(), nullptr);
    EXPECT_TRUE(backEnd.RequestsTo("POST", CreateGhostPath).empty());
    const nlohmann::json info = backEnd.RequestsTo("GET", AccountInfoPath);
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(second.Get<Login::AuthService>().Token(), token);
    // Both starts used the fixture's folder, so the stored count has gone from 1 to 2.
    EXPECT_EQ(LaunchCount(), 2);
}

TEST_F(AppStartupTest, ADemandedNewerVersionShowsTheUpdatePopupOnceAndTheAppStaysBlocked)
{
    // The pattern puts the demand on the v1 calls, such as the ping and the tags, so several
    // answers of one start carry it.
    backEnd.AddFault({{"path", "/api/v1/*"}, {"min_app_version", "9.0.0"}});
    AppStart& a = Start();
    // Walks the whole early stack and not just its top, so a second update popup lying under
    // another screen would be counted too. Screens of other types give null in the cast and are
    // skipped.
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
    // A few more frames give a second popup the chance to appear before the count is checked.
    a.loop.RunFrames(5);
    EXPECT_EQ(updatePopups(), 1);
    auto* popup = dynamic_cast<UniversalPopup*>(a.Get<EarlyScreenManager>().GetTopScreen());
    ASSERT_NE(popup, nullptr);
    popup->PressButton(0);
    a.loop.RunFrames(2);
    EXPECT_EQ(updatePopups(), 1);
    EXPECT_EQ(a.Managers(), nullptr);
    // This start never completes, which is why the test waits for conditions of its own and does
    // not call WaitForStart or FinishStart.
    EXPECT_FALSE(a.Driver().IsStartFinished());
}

TEST_F(AppStartupTest, AReloadWithCallsInFlightDisposesEverythingOfTheOldScene)
{
    // The tags call hangs at the back end while the app reloads.
    backEnd.AddFault({{"path", TagsPath}, {"delay_ms", 2000}, {"times", 1}});
    // The delay applies to one call only, so the old scene's request hangs for two seconds while
    // the one sent after the reload is answered normally.
    AppStart& a = Start();
    // Both conditions are needed for the case: the tags request has reached the back end, and the
    // start is still held up by the terms, so the reload cuts into an unfinished start.
    ASSERT_TRUE(a.WaitUntil([&] { return !backEnd.RequestsTo("GET", TagsPath).empty() && TermsPopup(); }));
    EXPECT_FALSE(a.Driver().IsStartFinished());
    a.Driver().Reload();
    ASSERT_TRUE(a.WaitUntil([&] { return a.SceneLoads() == 2; }));
    ASSERT_TRUE(FinishStart());
    ASSERT_NE(a.Managers(), nullptr);
    // The old call's answer arrives into nothing: the new start has its own.
    ASSERT_TRUE(a.WaitUntil([&] { return backEnd.RequestsTo("GET", TagsPath).size() >= 2; }));
    a.loop.RunFrames(3);
    // Early() gives the container of the current scene load. One child is expected, the managers
    // container of the new start; a higher count would mean that something more had been built
    // under it.
    EXPECT_EQ(a.Early().ChildCount(), 1u);
}

// What each phase must bind of the subsystems built so far, in the phase's order of the
// classes: a class of a built subsystem left out of its table is a defect even when nothing
// asks for it yet. Classes of subsystems still to come are not listed.
enum class Binding { OwnTypeAndInterfaces, InterfacesOnly };
// Pairs a class with the way it must be bound. The name is the key for the lookup, so it has to be
// spelled as the container reports it.
struct Expected {
    std::string typeName;
    Binding binding = Binding::OwnTypeAndInterfaces;
};
// Takes the name from the type itself through Platform::TypeName, so renaming a class needs no
// second change in a string, and a class that no longer exists stops the build.
template <class T>
Expected Class(Binding binding = Binding::OwnTypeAndInterfaces)
{
    return {Platform::TypeName(typeid(T)), binding};
}

std::vector<Expected> ProjectPhase()
{
    return {Class<RoutineHost>(), Class<ApplicationFocusDispatcher>(), Class<AppSettings>(),
            Class<FacebookController>(), Class<Config::FirebaseController>(), Class<Logging::LogsController>(),
            Class<UpdateGame>(),
            // The data assets.
            Class<Reader::TextSettings>(), Class<Reader::ReadPageThemeRepository>(), Class<Ugmc::UgmcSharingConfig>()};
}

std::vector<Expected> EarlyPhase()
{
    // Marks the classes that cannot be resolved under their own type: here the early back button
    // handler and the analytics controller.
    constexpr Binding Interfaces = Binding::InterfacesOnly;
    return {Class<UILayers>(),
            Class<Commerce::CountersLayout>(),
            Class<InitialLoadscreen>(),
            Class<ManagersFacade::Factory>(),
            Class<ScreenFactoryEarlyInitialization>(),
            Class<UiBlocker>(),
            Class<Platform::MpvPreviewPlayerFactory>(),
            Class<Platform::MpvAudioEngine>(),
            Class<VideoPreviewController>(),
            Class<WebViewTemplate>(),
            Class<Analytics::AdvertisingIdController>(),
            Class<Analytics::AttController>(),
            Class<Analytics::CmpManager>(),
            Class<Analytics::GdprController>(),
            Class<Analytics::AppLovinAdProvider>(),
            Class<Analytics::AppLovinManager>(),
            Class<ServerEndpointsConfig>(),
            Class<UI::BlurredSpritesManager>(),
            Class<DeepLinkToonLoader>(),
            Class<PlayerDeepLinksSource>(),
            Class<Config::RemoteConfigController>(),
            Class<UserProfileDeletedController>(),
            Class<Onboarding::OnboardingManager>(),
            Class<AppVersionManager>(),
            Class<InternetConnectionCheckManager>(),
            Class<TargetFramerateSetter>(),
            Class<TimeManager>(),
            Class<ManagersContainerCreator>(),
            Class<Network::Client>(),
            Class<Protocol::TagsData>(),
            Class<Ugmc::UgmcAuthService>(),
            Class<Ugmc::UgmcClient>(),
            Class<StorageSystem::AccountSpecificStorage>(),
            Class<StorageSystem::LocalStorage>(),
            Class<MobileNotifications::MobileNotificationsManager>(),
            Class<Localization::LocalizationManager>(),
            Class<EarlyScreensRegistry>(),
            Class<EarlyScreenManager>(),
            Class<EarlyScreensBackButtonHandler>(Interfaces),
            Class<EarlyScreensRegistryManager>(),
            Class<ScreenShowRulesRegistry>(),
            Class<Config::GameBalanceController>(),
            Class<Login::AuthService>(),
            Class<Login::AppleLoginService>(),
            Class<Login::GoogleLoginService>(),
            Class<Login::LoginServiceSelector>(),
            Class<Login::UserProfile>(),
            Class<Analytics::AppsFlyerManager>(),
            Class<Analytics::AnalyticsController>(Interfaces)};
}

// These classes live in the managers container, which exists only after a successful start. None
// is marked as bound by interfaces only.
std::vector<Expected> RegularPhase()
{
    return {Class<ScreenFactoryRegularInitialization>(),
            Class<Engagement::AdManager>(),
            Class<Media::AudioClipLoader>(),
            Class<Media::AudioPlayer>(),
            Class<Commerce::AutoUnlockService>(),
            Class<Config::CacheCleanupManager>(),
            Class<Series::ComicPageScreensManager>(),
            Class<Commerce::CountersManager>(),
            Class<Commerce::CurrenciesManager>(),
            Class<RuntimeDeepLinksManager>(),
            Class<Commerce::FakeUsersManager>(),
            Class<HintService>(),
            Class<Series::FavoritesManager>(),
            Class<Series::LikesFavoritesCountManager>(),
            Class<Series::LikesManager>(),
            Class<LaunchManager>(),
            Class<NativeUiHelper>(),
            Class<Engagement::RateUsManager>(),
            Class<Reader::ReadingProgressEventDispatcher>(),
            Class<Reader::ReadPageNovelSettingsController>(),
            Class<Reader::TextHeightCalculator>(),
            Class<Reader::ReadPageScreenManager>(),
            Class<Analytics::SupportEmailSender>(),
            Class<Commerce::PremiumSubscriptionManager>(),
            Class<Commerce::SubscriptionManager>(),
            Class<Commerce::ToonsAccessManager>(),
            Class<Reader::ToonReadingProgressService>(),
            Class<WebViewService>(),
            Class<ChatHistoryDownloader>(),
            Class<WebViewIntentProcessor>(),
            Class<Media::VideoScreenManager>(),
            Class<Media::MpvVideoPlayerFactory>(),
            Class<Platform::DeviceMuteState>(),
            Class<SlowUpdateDispatcher>(),
            Class<UI::KeyboardVisibilityService>(),
            Class<SleepTimeoutManager>(),
            Class<Network::NetworkErrorsScreenManager>(),
            Class<Ugmc::UgmcFacade>(),
            Class<Ugmc::UgmcProfileService>(),
            Class<Analytics::SharingManager>(),
            Class<Commerce::PaymentValidationService>(),
            Class<Commerce::PassManager>(),
            Class<MobileNotifications::DaysSinceLaunchNotificationsManager>(),
            Class<Localization::LanguageNameService>(),
            Class<Engagement::NewsletterController>(),
            Class<UniversalPopupHelper>(),
            Class<BackButtonHandler>(),
            Class<ScreensRegistry>(),
            Class<ScreenManager>(),
            Class<ScreenManagerHelper>(),
            Class<ScreensRegistryManager>(),
            Class<Commerce::StoreBadgesManager>(),
            Class<Login::LoginFlow>(),
            Class<Login::LoginController>(),
            Class<Commerce::CashierService>(),
            Class<Commerce::BankController>(),
            Class<Commerce::BankEmergencyUnblocker>(),
            Class<Commerce::BankUiManager>(),
            Class<Commerce::BankNotifier>(),
            Class<Commerce::ProductAvailabilityChecker>(),
            Class<Commerce::ProductLoader>()};
}

TEST_F(AppStartupTest, EachPhaseTableBindsEveryBuiltClassOfItsPhaseAsItsMarkerSays)
{
    AppStart& a = Start();
    // The regular container is built by the driver during the start, so the start must have
    // succeeded before the three tables can be compared.
    ASSERT_TRUE(FinishStart());
    ASSERT_NE(a.Managers(), nullptr);
    struct Phase {
        const char* name;
        Platform::Container* container;
        std::vector<Expected> classes;
    };
    // The pointers refer to containers owned by the running app and stay valid because nothing
    // reloads or resets it in this test.
    const std::vector<Phase> phases = {{"project", &a.Project(), ProjectPhase()},
                                       {"early", &a.Early(), EarlyPhase()},
                                       {"regular", a.Managers(), RegularPhase()}};
    for (const Phase& phase : phases) {
        std::map<std::string, bool> bound; // type name -> found under its own type
        // A class can have several entries, and one under its own type is enough. A new key starts
        // as false, so entries of false and then true give true, in either order.
        for (const Platform::Container::BoundClass& entry : phase.container->BoundClasses())
            bound[entry.typeName] = bound[entry.typeName] || entry.underOwnType;
        // Checks in one direction only: a listed class must be bound, but a bound class that is
        // not listed goes unnoticed. The order of the list has no effect, as the lookup goes by
        // name.
        for (const Expected& expected : phase.classes) {
            const auto found = bound.find(expected.typeName);
            if (found == bound.end()) {
                // Reports without ending the test, so one run names all missing classes. The
                // `continue` is needed because `found` must not be dereferenced at the end of the
                // map.
                ADD_FAILURE() << expected.typeName << " is missing from the " << phase.name << " table";
                continue;
            }
            // Both sides are truth values that must agree: found under its own type and meant to
            // be, or neither. A mismatch in either direction fails, and the message tells which
            // one it was.
            EXPECT_EQ(found->second, expected.binding == Binding::OwnTypeAndInterfaces)
                << expected.typeName << " in the " << phase.name << " table: "
                << (found->second ? "bound under its own type, but only its interfaces are meant"
                                  : "bound under its interfaces only");
        }
    }
}

} // namespace
} // namespace Orvane::E2e
