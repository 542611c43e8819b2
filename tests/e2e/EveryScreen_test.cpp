/*
 * Opens the app's screens and popups one after another in a single started app, then judges the
 * whole run at its end. The steps check little more than that a screen comes up, so the main
 * verdict rests on two records that grow along the way: the container's missed lookups and the
 * log's localization faults. Both are read after the last screen, so an ASSERT that fails earlier
 * also keeps those checks from running. Between steps SettleAndUnwind gives a screen loop time to
 * ask for its services and texts, then returns to the main screen, which is the base every step
 * starts from.
 */
#include "tests/e2e/E2eTest_testsupport.h"
#include "src/commerce/IRunOutScreen.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "src/discovery/MainScreen.h"
#include "src/discovery/home/HomeTab.h"
#include "src/discovery/home/HomeTabCategoryTab.h"
#include "src/discovery/home/SpotlightScreen.h"
#include "src/discovery/onboarding/OnboardingScreen.h"
#include "src/commerce/PassManager.h"
#include "src/community/AllBotsScreen.h"
#include "src/community/ILoginController.h"
#include "src/discovery/toons/TagFiltersPopup.h"
#include "src/commerce/UnlockAllEpisodesPopup.h"
#include "src/commerce/UnlockStripPopup.h"
#include "src/engagement/NoAdsPopup.h"
#include "src/media/IAudioPlayerScreen.h"
#include "src/media/IVideoScreen.h"
#include "src/media/audio/AudioPlaybackSpeedBottomDrawerScreen.h"
#include "src/engagement/rateus/RateUsFeedbackPopup.h"
#include "src/engagement/rateus/RateUsPopup.h"
#include "src/community/WebViewFakeScreen.h"
#include "src/community/WebViewService.h"
#include "src/community/login/LoginMethodsPopup.h"
#include "src/reader/IReadPageScreenManager.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/series/IComicEpisodesScreenBase.h"
#include "src/series/page/ComicPageBase.h"
#include "src/series/page/ComicPageScreensManager.h"
#include "src/series/page/ComicPreviewScreen.h"
#include "src/reader/settings/ReadPageOverlayDropdown.h"
#include "src/reader/settings/ReadPageOverlayOptions.h"
#include "src/reader/settings/ReadPageOverlaySectionFoldout.h"
#include "src/screens/IMainScreen.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UniversalPopupHelper.h"
#include "src/screens/language/LanguageSelectorScreen.h"
#include "src/screens/network/FailedRequestPopup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

using nlohmann::json;

// The services a run of the app may go without, each with why. Anything else that a lookup
// misses is a class of a built subsystem that its phase table does not bind.
const std::map<std::string, std::string>& OptionalServices()
{
    // The keys must match the type names exactly as the container reports them, namespaces
    // included, because the final check looks them up as whole strings. The values are reasons for
    // the reader; the test does not use them.
    static const std::map<std::string, std::string> optional = {
        {"Orvane::Commerce::StoreBank", "a test's scripted store; the store's views use the bank without one"},
    };
    return optional;
}

// Every screen and popup of the built subsystems, opened in the app started through main's
// tables: no service is missing but the optional ones, and every text has its key.
class EveryScreenTest : public E2eTest {
protected:
    // Managers() must not be null here, which is why the test asserts it right after the start and
    // before the first use of this helper.
    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    // Lets the screen come in and settle, then closes whatever lies above the main screen.
    void SettleAndUnwind()
    {
        // Time runs before the closing as well as after it. Closed at once, a screen might miss
        // nothing simply because it had not yet asked for anything; without the second round the
        // next screen could open over one that is still leaving.
        run->loop.Advance(1000);
        run->loop.RunFrames(3);
        // The main screen survives this call, so the pointer to it that the test takes further
        // down stays usable through later unwinds. Pointers to the other screens are not used
        // again once this has run.
        Screens().CloseScreensExceptMain();
        run->loop.Advance(1000);
        run->loop.RunFrames(3);
    }
};

// Null checks come in two strengths here. ASSERT guards a pointer that the next lines call
// through, and a failure there ends the test; EXPECT is used where the result is only compared, so
// that the remaining screens are still opened.
TEST_F(EveryScreenTest, NothingIsMissingButTheOptionalServicesAndEveryTextHasItsKey)
{
    // Without recording, the last check would have nothing to judge and would pass whatever was
    // missing. GTEST_SKIP returns from the test body, so the app is not even started.
    if (!Platform::Container::RecordsMissedLookups())
        GTEST_SKIP() << "only development builds record missed lookups";
    StartSignedIn();
    ASSERT_NE(run->Managers(), nullptr);
    // The start may be over before the main screen is on top, and every unwind counts on it being
    // there. While the stack has another screen on top, or none, the cast gives null and the wait
    // goes on.
    ASSERT_TRUE(run->WaitUntil([&] { return dynamic_cast<IMainScreen*>(Screens().GetTopScreen()) != nullptr; }));
    SettleAndUnwind();

    ASSERT_NE(Screens().CreateScreen<LanguageSelectorScreen>(), nullptr);
    SettleAndUnwind();
    ASSERT_NE(Screens().CreateScreen<FailedRequestPopup>(), nullptr);
    SettleAndUnwind();

    auto& popups = run->Managers()->Resolve<UniversalPopupHelper>();
    auto& passes = run->Managers()->Resolve<Commerce::PassManager>();
    // Building this table opens nothing: each function runs in the loop below, one popup at a
    // time, and the name beside it only labels a failure. The functions hold references to the two
    // helpers above, which therefore have to outlive the loop.
    const std::vector<std::pair<const char*, std::function<PopupScreen*()>>> standard = {
        {"language change", [&] { return popups.ShowChangeLanguageWarning([] {}, [] {}); }},
        {"no connection", [&] { return popups.ShowNoConnectionPopup(); }},
        {"content error", [&] { return popups.ShowContentErrorPopup(); }},
        {"store login", [&] { return popups.ShowStoreLoginRequiredPopup(); }},
        {"ad error", [&] { return popups.ShowAdErrorPopup(); }},
        {"purchase success", [&] { return popups.ShowPurchaseSuccessPopup(); }},
        {"purchase failure", [&] { return popups.ShowFailedPurchasePopup(3, "store"); }},
        {"validation failure", [&] { return popups.ShowFailedValidationPopup("500", "tx-1"); }},
        {"auto-unlock info", [&] { return popups.ShowAutoUnlockInfoPopup(); }},
        {"account restored", [&] { return popups.ShowAccountRestoredPopup(); }},
        {"ad pass", [&] { return passes.ShowPassPopup(Commerce::PassType::AdPass); }},
        {"daily pass", [&] { return passes.ShowPassPopup(Commerce::PassType::DailyPass); }},
        {"sign-in prompt",
         [&]() -> PopupScreen* {
             // The popup is not taken from this call but read from the top of the stack
             // afterwards. If something that is no popup lies there, the cast gives null and the
             // loop reports the entry by its name.
             run->Managers()->Resolve<Login::ILoginController>().ShowLogInPopup(nullptr, "test", "");
             return dynamic_cast<PopupScreen*>(Screens().GetTopScreen());
         }},
    };
    for (const auto& [name, show] : standard) {
        EXPECT_NE(show(), nullptr) << name;
        SettleAndUnwind();
    }

    // The unlock popups, set up as their openers do, and the no-ads popup the ad pass opens.
    auto toon = std::make_shared<Protocol::ToonResource>();
    // This title serves several later steps as well: both unlock popups, the spotlight block and
    // the onboarding. The loops over the back end's titles declare a toon of their own that hides
    // this one only inside them.
    toon->id = 1;
    toon->type = "comic";
    auto episode = std::make_shared<Protocol::EpisodeResource>();
    episode->id = 4;
    episode->number = 4;
    // The strip popup is handed the episode and no title, so this link is its only way to the
    // toon.
    episode->toon = toon;
    episode->locales = std::vector<std::string>{"en"};
    auto access = std::make_shared<Protocol::ToonAccessData>();
    // One access object goes to both unlock popups, so it carries the price of a single episode
    // and the bulk price together.
    access->episodePrice = 5;
    access->bulkPrice = 40;
    auto* unlock = Screens().CreateScreen<Commerce::UnlockStripPopup>();
    ASSERT_NE(unlock, nullptr);
    unlock->Init(episode, access, false, std::nullopt);
    SettleAndUnwind();
    auto* unlockAll = Screens().CreateScreen<Commerce::UnlockAllEpisodesPopup>();
    ASSERT_NE(unlockAll, nullptr);
    unlockAll->Init(toon, {"en"}, access);
    SettleAndUnwind();
    ASSERT_NE(Screens().CreateScreen<Engagement::NoAdsPopup>(), nullptr);
    SettleAndUnwind();
    ASSERT_NE(Screens().CreateScreen<Engagement::RateUsPopup>(), nullptr);
    SettleAndUnwind();
    ASSERT_NE(Screens().CreateScreen<Engagement::RateUsFeedbackPopup>(), nullptr);
    SettleAndUnwind();
    ASSERT_NE(Screens().CreateScreen<Login::LoginMethodsPopup>(), nullptr);
    SettleAndUnwind();
    // The profile with its deletion popups, the newsletter and the notifications shell.
    for (std::string_view type :
         {"ProfileScreen", "AccountDeletionPopup", "AccountDeletionConfirmationPopup", "NewsletterScreen",
          "NotificationsScreen", "PremiumSubscriptionScreen", "WalletScreen"}) {
        // These screens are created by type name, so the compiler does not check the spelling; a
        // class that is renamed needs its string changed here too. Each result is only compared
        // with null, so one that fails does not stop the others.
        EXPECT_NE(Screens().CreateScreen(type), nullptr) << type;
        SettleAndUnwind();
    }
    auto* runOut = Screens().CreateScreen<Commerce::IRunOutScreen>();
    ASSERT_NE(runOut, nullptr);
    runOut->Init(Commerce::CurrencyType::Coins, 5, Commerce::PurchasedItemType::Episode, true);
    SettleAndUnwind();
    // The audio player's speed drawer.
    ASSERT_NE(Screens().CreateScreen<Media::AudioPlaybackSpeedBottomDrawerScreen>(), nullptr);
    SettleAndUnwind();
    // The audio player before its first episode.
    ASSERT_NE(Screens().CreateScreen<Media::IAudioPlayerScreen>(), nullptr);
    SettleAndUnwind();
    // The show player before its first episode.
    ASSERT_NE(Screens().CreateScreen<Media::IVideoScreen>(), nullptr);
    SettleAndUnwind();
    auto* filters = Screens().CreateScreen<Discovery::TagFiltersPopup>();
    ASSERT_NE(filters, nullptr);
    filters->Init(nullptr, nullptr);
    SettleAndUnwind();
    auto* bots = Screens().CreateScreen<AllBotsScreen>();
    ASSERT_NE(bots, nullptr);
    Ugmc::Bots::BotData bot;
    bot.handle = "anna";
    bot.name = "Anna";
    bot.profileInfo = "The heroine";
    bots->Setup({bot});
    SettleAndUnwind();
    auto& webViews = run->Managers()->Resolve<WebViewService>();
    const Platform::Task<> page =
        webViews.OpenAsync(backEnd.CommunityRoot() + "/", "home_screen", "open_ugmc_button", true, false, nullptr);
    // WaitFor tells only that the task has ended, in whatever way, so success is checked
    // separately. The screen is looked up after that, since the opening is asynchronous.
    ASSERT_TRUE(run->WaitFor(page));
    EXPECT_TRUE(page.IsCompletedSuccessfully());
    EXPECT_NE(Screens().FindScreen<WebViewFakeScreen>(), nullptr);
    // The page is closed through its service rather than left to the unwind, and the service's own
    // state is read only once the loop has run again.
    webViews.CloseWebView();
    SettleAndUnwind();
    EXPECT_FALSE(webViews.IsWebViewOpen());
    // Each content type's series page, opened through the page stack until the main screen opens them.
    const json titles = backEnd.GetJson("/api/v2/toons/toons?per_page=50", *run->Auth().Token())["data"];
    // For each type the first matching title is opened and the break then moves on to the next
    // type, so at most four pages open. A type that the list does not contain opens nothing.
    for (const std::string type : {"comic", "novel", "show", "audio"})
        for (const json& title : titles)
            if (title.at("type") == type) {
                // Only the id and the type are filled in; whatever else the page shows it has to
                // get by itself, hence the wait for its initialization below.
                auto toon = std::make_shared<Protocol::ToonResource>();
                toon->id = title.at("id").get<int>();
                toon->type = type;
                auto& pages = run->Managers()->Resolve<Series::ComicPageScreensManager>();
                pages.Open(toon);
                // Both conditions are needed: the manager must have finished its opening, and the
                // page must exist and be initialized. The page is searched by its base class, so
                // the same wait serves all the types.
                EXPECT_TRUE(run->WaitUntil([&] {
                    auto* page = Screens().FindScreen<Series::ComicPageBase>();
                    return !pages.IsBusy() && page && page->IsInitialized();
                })) << type;
                // The page has to be gone before the next type's turn. The wait above accepts any
                // initialized ComicPageBase, so one left open could satisfy it before the new page
                // is ready.
                SettleAndUnwind();
                break;
            }

    // The all-episodes screens and drawers of each content type, set up as their openers do.
    const std::vector<std::pair<std::string, std::vector<std::string_view>>> allEpisodes = {
        {"comic", {"ComicEpisodesScreen", "AllEpisodesBottomDrawerScreen"}},
        {"novel", {"ComicEpisodesNovelScreen", "AllEpisodesNovelsBottomDrawerScreen"}},
        {"show", {"ComicEpisodesShowsScreen", "AllEpisodesShowsBottomDrawerScreen"}},
        {"audio", {"ComicEpisodesAudioScreen", "AllEpisodesAudioBottomDrawerScreen"}},
    };
    for (const auto& [type, screenTypes] : allEpisodes)
        for (const json& title : titles)
            if (title.at("type") == type) {
                auto toon = std::make_shared<Protocol::ToonResource>();
                toon->id = title.at("id").get<int>();
                toon->type = type;
                for (std::string_view screenType : screenTypes) {
                    // Null covers two cases: the screen was not created, or it does not implement
                    // the shared interface that Setup is called through. The loop then goes on
                    // with the type's other screen.
                    auto* screen = dynamic_cast<Series::IComicEpisodesScreenBase*>(Screens().CreateScreen(screenType));
                    EXPECT_NE(screen, nullptr) << screenType;
                    if (!screen)
                        continue;
                    screen->Setup(toon, {}, nullptr, nullptr);
                    screen->SetupEpisodeNumber(1);
                    SettleAndUnwind();
                }
                break;
            }

    // The episode previews' popup, as a comic page's strip opens it.
    auto* preview = Screens().CreateScreen<Series::ComicPreviewScreen>();
    ASSERT_NE(preview, nullptr);
    preview->Setup({backEnd.Root() + "/content/images/episode1001-cover_vertical_452_678.webp"}, 0);
    SettleAndUnwind();

    // The home feed with its blocks and cards, and the spotlight screen its see-all opens.
    auto* main = Screens().FindScreen<Discovery::MainScreen>();
    // The main screen is looked up, not created, because it has been open since the start.
    ASSERT_NE(main, nullptr);
    main->SelectTab(Discovery::MainScreen::Tab::Home, false);
    auto* home = dynamic_cast<Discovery::HomeTab*>(main->HomeTab());
    ASSERT_NE(home, nullptr);
    // The feed fills asynchronously after the tab is selected. At least one created view in the
    // All category shows that blocks have arrived and been built, so the test does not move on
    // from an empty feed.
    EXPECT_TRUE(run->WaitUntil([&] { return !home->Category(Discovery::HomeTab::Tab::All)->CreatedViews().empty(); }));
    Protocol::BlockResponseData<Protocol::ConfigurableToonsResponseData> spotlight;
    spotlight.title = "Spotlight";
    spotlight.data = std::make_shared<Protocol::ConfigurableToonsResponseData>();
    // The list of toons is optional and starts out absent; emplace creates it with one element,
    // the title built earlier for the unlock popups.
    spotlight.data->toons.emplace({toon});
    auto* spotlightScreen = Screens().CreateScreen<Discovery::SpotlightScreen>();
    ASSERT_NE(spotlightScreen, nullptr);
    spotlightScreen->SetBlockData(spotlight);
    SettleAndUnwind();
    auto* onboardingScreen = Screens().CreateScreen<Onboarding::OnboardingScreen>();
    ASSERT_NE(onboardingScreen, nullptr);
    Onboarding::OnboardingConfig onboarding;
    // The configuration names a title by its semanticId, and Setup receives that same title in its
    // list, so the two always agree, whatever the id holds.
    onboarding.toonSelectionConfigs = {{toon->semanticId, "genre_action", "#FF6B4A"}};
    onboardingScreen->Setup({toon}, onboarding);
    SettleAndUnwind();
    // No settling follows directly; the library tab gets its loop time from the episode steps
    // below.
    main->SelectTab(Discovery::MainScreen::Tab::MyLibrary, false);

    ASSERT_TRUE(OpenFirstEpisodeOf("comic"));
    SettleAndUnwind();
    ASSERT_TRUE(OpenFirstEpisodeOf("novel"));
    Platform::Node& reader = run->Managers()->Resolve<Reader::ReadPageScreenManager>().Screen()->GetNode();
    // The click goes through the button's own event, as a tap would. The nodes are found by name
    // and used without a null check, so renaming one in the reader's layout calls for the same
    // change here.
    reader.Find("TitleBar/SettingsButton")->GetComponent<Platform::Button>()->onClick.Invoke();
    run->loop.Advance(400);
    auto& dropdown = *reader.Find("SettingsDropdown")->GetComponent<Reader::ReadPageOverlayDropdown>();
    ASSERT_NE(dropdown.Options(), nullptr);
    // Switching each section's toggle on brings up what it folds away, so that those parts also
    // make their lookups before the verdict. The advance before it gives the dropdown time to come
    // in.
    for (auto* section : dropdown.Options()->GetNode().GetComponentsInChildren<Reader::ReadPageOverlaySectionFoldout>())
        section->GetNode().GetComponentInChildren<Platform::Toggle>()->SetIsOn(true);
    run->loop.Advance(400);
    SettleAndUnwind();

    std::map<std::string, int> unexpected;
    // A miss of StoreBank is dropped, however often it was counted; any other type missed even
    // once stays, with its count, and a failure prints them all at once.
    for (const auto& [type, count] : run->Project().MissedLookups())
        if (!OptionalServices().contains(type))
            unexpected.emplace(type, count);
    EXPECT_THAT(unexpected, ::testing::IsEmpty()) << "missing from the phase tables";

    // An entry's first line; the rest is its stack.
    std::set<std::string> texts;
    for (const char* fault : {"Can't find key", "Localization key is null or empty"})
        for (const std::string& entry : log.EntriesWith(fault))
            texts.insert(entry.substr(0, entry.find('\n')));
    EXPECT_THAT(texts, ::testing::IsEmpty());
}

} // namespace
} // namespace Orvane::E2e
