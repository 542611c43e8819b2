/*
 * Plays the unlock popup from end to end: a test starts the app, picks a comic by its access
 * record, opens its third episode, taps the next-episode row and then one of the popup's buttons.
 * Outcomes are read from several sides: the requests the back end received, the account on the
 * server, the client's profile, the analytics events and the screen stack. StartApp has to come
 * first, since it creates the tap driver and the watches that count coin counter showings and
 * balance changes. Balances changed directly on the back end reach the client through Refresh,
 * before the reader is opened.
 */
#include "tests/e2e/E2eTest_testsupport.h"
#include "src/commerce/IRunOutScreen.h"
#include "tests/e2e/PricedComic_testsupport.h"

#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RecyclingScroller.h"
#include "platform/ui/Text.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "platform/scene/Screen.h"
#include "platform/sdk/LocalAdMediation.h"
#include "src/commerce/CountersManager.h"
#include "src/commerce/CurrenciesManager.h"
#include "src/commerce/CurrencyCounter.h"
#include "src/commerce/CurrencyCounterManager.h"
#include "src/commerce/DefaultCurrencyCounter.h"
#include "src/commerce/ToonsAccessManager.h"
#include "src/commerce/UnlockStripPopup.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/engagement/IAdManager.h"
#include "src/engagement/NoAdsPopup.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/reader/endrows/ReadPageNextEpisodeView.h"
#include "src/reader/navigation/ReadPageEpisodeRowButtonView.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UILayers.h"
#include "src/screens/UiBlocker.h"
#include "src/screens/network/FailedRequestPopup.h"
#include "src/series/cards/ItemCardEpisodeBase.h"
#include "src/series/cards/ItemCardEpisodeStateHandlerBase.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/buttons/MultiGraphicsButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

using Commerce::CurrencyType;
using nlohmann::json;

// The unlock popup as a reader meets it: opened by the reader's next-episode row at the end of
// a comic's third episode (the first three are free), tapped through the event system, against
// the development back end.
class UnlockPopupTest : public E2eTest {
protected:
    using Comic = PricedComic;

    // The driver refers to the event system, and both were built on the run's loop, so they go in
    // this order and before the base class tears down. The screen size is static state, so without
    // the reset a size set by a picture test would carry over into the next test.
    void TearDown() override
    {
        input.reset();
        events.reset();
        E2eTest::TearDown();
        Platform::Screen::Reset();
    }

    // `adsFill`: whether the ad network has ads to show.
    void StartApp(bool adsFill = true)
    {
        // Reading to the ends of two episodes would bring the rate-us prompt up over the reader.
        backEnd.SetRemoteConfig(nlohmann::json{
            {"rate_us_config",
             nlohmann::json{{"version", {{"major", 99}, {"minor", 0}, {"patch", 0}}}, {"isEnabled", false}}.dump()}});
        Startup::AppEnvironment environment =
            AppStart::Environment(dataDir.Path(), backEnd.Root(), backEnd.CommunityRoot());
        // Far more failures than a test has loads, so no ad becomes available during the run.
        if (!adsFill)
            environment.adMediation.failLoads = 1'000'000;
        StartSignedIn(std::move(environment));
        ASSERT_NE(run->Managers(), nullptr);
        events = std::make_unique<Platform::EventSystem>(run->loop);
        input = std::make_unique<Platform::TestInputDriver>(run->loop, *events);
        Commerce::CurrencyCounterManager& coins = CoinCounters();
        // The event fires when the counter appears and when it goes, and only appearances are
        // counted. Tests wait for the count to reach 1 as the sign that a coin unlock went
        // through.
        spendWatch = coins.OnMainCounterOnFrontLayerVisibilityChanged().Subscribe([this, &coins] {
            if (coins.MainCounterIsVisibleOnFrontLayer())
                ++spendShows;
        });
        // Subscribed after the signed-in start, so the count covers changes from here on; changes
        // of other currencies are left out.
        coinChanges = Wallet().OnCurrencyAmountChanged().Subscribe([this](CurrencyType currency) {
            if (currency == CurrencyType::Coins)
                ++coinChangeCount;
        });
    }

    // The first cheap comic (at most 50 coins an episode) whose access record satisfies the condition.
    Comic FindComic(const std::function<bool(const json& access)>& condition)
    {
        // The account starts with 50 coins, so a dearer episode could not be bought. Tests check
        // the returned id against 0 before using the comic.
        return FindPricedComic(backEnd, *run->Auth().Token(), [&](const json& access) {
            return access.at("episode_price").get<int>() <= 50 && condition(access);
        });
    }
    static bool Flag(const json& access, const char* name) { return access.at(name).get<bool>(); }

    Commerce::CurrenciesManager& Wallet() { return run->Managers()->Resolve<Commerce::CurrenciesManager>(); }
    Commerce::CountersManager& Counters() { return run->Managers()->Resolve<Commerce::CountersManager>(); }
    Commerce::CurrencyCounterManager& CoinCounters() { return Counters().GetCounterManager(CurrencyType::Coins); }
    Reader::ReadPageScreenManager& Reader() { return run->Managers()->Resolve<Reader::ReadPageScreenManager>(); }
    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    UiBlocker& Blocker() { return run->Get<UiBlocker>(); }

    // Both parts are needed: the reader must be on this very episode and must have finished
    // loading.
    bool ReaderOn(const Comic& comic, int episodeId)
    {
        return Reader().IsReadPageAlreadyOpened(comic.id, episodeId) && !Reader().IsLoading();
    }
    // Null when another screen lies on top, even if the popup is still open beneath it. Use
    // HasScreen to ask whether it is open at all.
    Commerce::UnlockStripPopup* Popup() { return dynamic_cast<Commerce::UnlockStripPopup*>(Screens().GetTopScreen()); }
    // The word is the last part of the path: coins, daily_pass or ad_pass. Calls answered with an
    // error are in the list too, which is why the fault test counts upwards from one attempt to
    // the next.
    json UnlockPosts(const Comic& comic, int episodeId, const std::string& word) const
    {
        return backEnd.RequestsTo("POST", "/api/v1/toons/" + std::to_string(comic.id) + "/episodes/" +
                                              std::to_string(episodeId) + "/unlock/" + word);
    }
    // Returns copies of the matching events in the order they were read, so back() is taken as the
    // latest one.
    std::vector<json> Events(const std::string& name) const
    {
        std::vector<json> found;
        for (json& event : EventLines(run->FlushedAnalyticsFile()))
            if (event["name"] == name)
                found.push_back(std::move(event));
        return found;
    }
    int AccountId() const { return ServerAccount().at("id").get<int>(); }
    // Needed after a balance is changed on the back end, because the client does not take part in
    // that change. A wait that runs out gives false without reading the result of an unfinished
    // task.
    bool Refresh()
    {
        const Platform::Task<bool> refreshing = run->Profile().UpdateAccountInfoAsync();
        return run->WaitFor(refreshing) && refreshing.GetResult();
    }

    // Opens the episode at the index and waits until the reader takes taps.
    bool OpenEpisode(const Comic& comic, std::size_t index)
    {
        // The index counts from zero, so 2 is the third episode and episodes[3] is the fourth, the
        // first that has to be unlocked. An index past the end throws.
        const int episodeId = comic.episodes.at(index);
        Reader().OpenOrUpdateAsync(comic.id, episodeId, false);
        // The opening is followed by polling the reader's state. The blocker must be gone as well,
        // or the next tap would not reach the row.
        if (!run->WaitUntil([&] { return ReaderOn(comic, episodeId) && !Blocker().IsBlocked(); }))
            return false;
        HideHints();
        return true;
    }
    // The coach marks come and go with the clock; taps here are meant for the rows.
    void HideHints()
    {
        if (Platform::Node* hints = Reader().Screen()->GetNode().FindInChildren("Hints"))
            hints->SetActive(false);
    }
    // Looks through the active cells only, so it gives null until the list has been scrolled near
    // the row. TapNextEpisode therefore calls it again on each pass.
    Reader::ReadPageNextEpisodeButtonView* NextEpisodeRow()
    {
        for (auto* cell : Reader().Screen()->Scroller()->ActiveCellViews())
            if (auto* row = cell->GetNode().GetComponentInChildren<Reader::ReadPageNextEpisodeButtonView>())
                return row;
        return nullptr;
    }
    void Tap(const Platform::Node& node)
    {
        // Taps the centre of the node: a rect at x 100 with width 40 is tapped at x 120. The rect
        // is read at the moment of the tap, so layout must have settled by then.
        const Platform::Rect rect = node.Transform().GetWorldRect();
        input->Tap({rect.x + rect.width / 2, rect.y + rect.height / 2});
    }
    void Tap(const Platform::Component* part)
    {
        // A missing part is recorded as a failure and nothing is tapped; the calling test carries
        // on from there.
        ASSERT_NE(part, nullptr);
        Tap(part->GetNode());
    }
    // Moves the list to its end (no gesture, so no auto-unlock), taps the next-episode row and
    // waits for the popup to have come in.
    Commerce::UnlockStripPopup* TapNextEpisode()
    {
        Platform::RecyclingScroller& list = *Reader().Screen()->Scroller();
        Reader::ReadPageNextEpisodeButtonView* row = nullptr;
        if (!run->WaitUntil([&] {
                // The scroll size is read again on each pass, so the list still ends up at its end
                // if its length changes while the episode loads.
                list.SetScrollPosition(list.ScrollSize());
                row = NextEpisodeRow();
                return row != nullptr;
            }))
            return nullptr;
        // Lets the list lay itself out after the jump, before Tap reads the button's position.
        run->loop.RunFrames(2);
        Tap(*row->GetNode().Find("Button"));
        // Null is returned when the popup does not come up in time, so callers must check the
        // result before using it.
        if (!run->WaitUntil([&] { return Popup() != nullptr; }))
            return nullptr;
        // Past the popup's fade-in.
        run->Settle();
        return Popup();
    }
    // A missing part counts as not shown, and so does one whose own node is active under an
    // inactive parent.
    static bool Shown(const Platform::Component* part) { return part && part->GetNode().ActiveInHierarchy(); }
    static std::string TextOf(Localization::TextLocalizer* localizer)
    {
        return localizer && localizer->TextComponent() ? localizer->TextComponent()->GetText() : std::string();
    }
    // Two separate things can stop a tap: the popup's own controls being switched off, and the
    // blocker lying over the whole screen.
    bool ControlsUsable(Commerce::UnlockStripPopup& popup)
    {
        const Platform::CanvasGroup* controls = popup.GetView().controls;
        return controls && controls->Interactable() && !Blocker().IsBlocked();
    }

    // Declared before the driver that refers to it, so the driver would also be destroyed first if
    // TearDown had not cleared them.
    std::unique_ptr<Platform::EventSystem> events;
    std::unique_ptr<Platform::TestInputDriver> input;
    Platform::Subscription spendWatch;
    Platform::Subscription coinChanges;
    // Raised by the watches in StartApp; a new fixture object per test starts both counts at zero.
    int spendShows = 0;
    int coinChangeCount = 0;
};

// Follows one purchase through its whole course, then shows that it switched auto-unlock on by
// having the fifth episode bought without a popup.
TEST_F(UnlockPopupTest, TheNextEpisodeRowOpensThePopupWhoseCoinsBuyTheEpisodeAndTurnOnAutoUnlock)
{
    StartApp();
    const Comic comic = FindComic([](const json&) { return true; });
    ASSERT_NE(comic.id, 0);
    ASSERT_TRUE(OpenEpisode(comic, 2));
    Commerce::UnlockStripPopup* popup = TapNextEpisode();
    ASSERT_NE(popup, nullptr);
    // Opening the popup must not buy anything by itself.
    EXPECT_TRUE(UnlockPosts(comic, comic.episodes[3], "coins").empty());

    const std::vector<json> opened = Events("screen_open");
    ASSERT_FALSE(opened.empty());
    // This refers into the vector above, which has to stay alive as long as the parameters are
    // read.
    const json& params = opened.back()["params"];
    EXPECT_EQ(params["screen_id"], "unlock_popup");
    EXPECT_TRUE(params.contains("content_id"));
    EXPECT_TRUE(params.contains("content_name"));
    EXPECT_TRUE(params.contains("content_type"));
    ASSERT_TRUE(Shown(popup->GetView().coinsButton));
    EXPECT_EQ(popup->GetView().coinsPriceText->GetText(), std::to_string(comic.price));
    // The cover keeps its box in the popup once its picture has come.
    auto* cover = popup->GetView().cover;
    ASSERT_NE(cover, nullptr);
    ASSERT_TRUE(run->WaitUntil([&] { return cover->IsLoaded(); }));
    run->loop.RunFrames(2);
    const Platform::Rect coverRect = cover->GetNode().Transform().GetWorldRect();
    const Platform::Rect coinsRect = popup->GetView().coinsButton->GetNode().Transform().GetWorldRect();
    // The cover and the coins button must share their left edge and width to within one unit,
    // measured after the picture has loaded.
    EXPECT_NEAR(coverRect.width, coinsRect.width, 1.0f);
    EXPECT_NEAR(coverRect.x, coinsRect.x, 1.0f);

    // Two quick taps: one purchase.
    Tap(popup->GetView().coinsButton);
    // Sent without running the loop in between by the test, so the first purchase is still under
    // way. The request count below must stay at one.
    Tap(popup->GetView().coinsButton);
    ASSERT_TRUE(run->WaitUntil([&] { return spendShows == 1; }));
    EXPECT_EQ(UnlockPosts(comic, comic.episodes[3], "coins").size(), 1u);
    // The server and the client's profile are checked separately. With a price of 10, both must
    // show 40.
    EXPECT_EQ(ServerAccount()["balances"]["coins"].get<int>(), 50 - comic.price);
    EXPECT_EQ(run->Profile().Balance(), 50 - comic.price);
    EXPECT_EQ(coinChangeCount, 2); // the gate, then the new balance

    // The spend shows the global counter above the popup, counting down to the new balance.
    run->loop.Advance(600);
    Commerce::CurrencyCounter* global = Counters().GlobalCounter(CurrencyType::Coins);
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->GetNode().Name(), "Global counter for [Coins]");
    EXPECT_EQ(global->GetNode().Parent(), &run->Get<UILayers>().CountersFrontLayer());
    EXPECT_TRUE(global->IsVisible());
    EXPECT_EQ(global->DisplayText()->GetText(), std::to_string(50 - comic.price));
    // Not all counters have a plus sign, but where there is one it must be hidden while the
    // counter shows a spend.
    if (auto* withPlus = dynamic_cast<Commerce::DefaultCurrencyCounter*>(global); withPlus && withPlus->PlusSign()) {
        EXPECT_FALSE(withPlus->PlusSign()->ActiveInHierarchy());
    }
    // The counters that belong to single screens stay hidden, so the balance is not shown twice.
    for (const Commerce::CurrencyCounter* local : CoinCounters().LocalCounters())
        EXPECT_FALSE(local->IsVisible());

    // The reader moves on once the spend has played.
    run->loop.Advance(Commerce::ToonsAccessManager::SpendAnimationMs - 700);
    ASSERT_EQ(Popup(), popup);
    EXPECT_TRUE(Reader().IsReadPageAlreadyOpened(comic.id, comic.episodes[2]));
    run->loop.Advance(200);
    ASSERT_TRUE(run->WaitUntil([&] { return ReaderOn(comic, comic.episodes[3]) && !Blocker().IsBlocked(); }));
    EXPECT_FALSE(Screens().HasScreen<Commerce::UnlockStripPopup>());
    EXPECT_TRUE(run->WaitUntil([&] { return !global->IsVisible(); }));
    const std::vector<json> switched = Events("auto_unlock_settings_changed");
    // Exactly one change is reported, and its condition is the text "True", not a JSON boolean.
    ASSERT_EQ(switched.size(), 1u);
    EXPECT_EQ(switched[0]["params"]["condition"], "True");
    EXPECT_EQ(UnlockPosts(comic, comic.episodes[3], "coins").size(), 1u);

    // With auto-unlock on, wheeling on to the episode's end buys the next one without a popup.
    HideHints();
    const int fifth = comic.episodes[4];
    // The wheel is turned over the middle of the list, so that the list is what receives it.
    const Platform::Rect listRect = Reader().Screen()->Scroller()->GetNode().Transform().GetWorldRect();
    const Platform::Vector2 over{listRect.x + listRect.width / 2, listRect.y + listRect.height / 2};
    // Each burst either starts the attempt (its access lookup reaches the back end) or not.
    const std::string accessPath = "/api/v1/toons/" + std::to_string(comic.id) + "/access";
    bool attempted = false;
    // Compares the number of access lookups before and after each burst and stops at the first new
    // one. The limit of 100 turns a reader that never tries into a failed assertion rather than an
    // endless loop.
    for (int burst = 0; burst < 100 && !attempted; ++burst) {
        const std::size_t lookups = backEnd.RequestsTo("GET", accessPath).size();
        input->Wheel(over, {0.0f, -1.0f}, 10);
        Barrier();
        attempted = backEnd.RequestsTo("GET", accessPath).size() > lookups;
    }
    ASSERT_TRUE(attempted);
    ASSERT_TRUE(run->WaitUntil([&] { return !UnlockPosts(comic, fifth, "coins").empty(); }));
    // The episode's content and the analytics event are separate results of the purchase, so both
    // are awaited before either is checked.
    ASSERT_TRUE(run->WaitUntil([&] {
        return Reader().GetToonResourceWrapper()->IsEpisodeLoaded(fifth) && !Events("auto_unlock_episode").empty();
    }));
    // Copied on purpose: the vector returned by Events is gone after this statement, and a
    // reference into it would dangle.
    const json bought = Events("auto_unlock_episode").back()["params"];
    EXPECT_EQ(bought["episode_id"], std::to_string(fifth));
    EXPECT_TRUE(bought.contains("content_version"));
    EXPECT_TRUE(bought.contains("content_access_type"));
    EXPECT_FALSE(Screens().HasScreen<Commerce::UnlockStripPopup>());
    // Gives a second purchase the chance to show up before the count is checked.
    Barrier();
    EXPECT_EQ(UnlockPosts(comic, fifth, "coins").size(), 1u);
    // Two episodes have been paid for by now; at a price of 10 the balance is 30.
    EXPECT_EQ(run->Profile().Balance(), 50 - 2 * comic.price);
}

// The comic offers the daily pass but not the ad pass, so the test also shows that the ad-pass
// button stays hidden.
TEST_F(UnlockPopupTest, TheDailyPassKeepsTheCoinsAndTheNextPopupWaitsForIt)
{
    StartApp();
    const Comic comic =
        FindComic([](const json& access) { return Flag(access, "daily_pass") && !Flag(access, "ad_pass"); });
    ASSERT_NE(comic.id, 0);
    ASSERT_TRUE(OpenEpisode(comic, 2));
    Commerce::UnlockStripPopup* popup = TapNextEpisode();
    ASSERT_NE(popup, nullptr);
    const Commerce::UnlockStripPopup::View view = popup->GetView();
    ASSERT_TRUE(Shown(view.dailyPassButton));
    EXPECT_TRUE(view.dailyPassButton->IsInteractable());
    EXPECT_FALSE(Shown(view.adPassButton));
    EXPECT_EQ(TextOf(view.dailyPassDescription), "Free for 72 h");

    Tap(view.dailyPassButton);
    ASSERT_TRUE(run->WaitUntil([&] { return ReaderOn(comic, comic.episodes[3]) && !Blocker().IsBlocked(); }));
    EXPECT_FALSE(Screens().HasScreen<Commerce::UnlockStripPopup>());
    EXPECT_EQ(UnlockPosts(comic, comic.episodes[3], "daily_pass").size(), 1u);
    // The pass pays for the episode, so the 50 coins stay on the server and in the profile, and
    // the spend counter does not appear.
    EXPECT_EQ(ServerAccount()["balances"]["coins"].get<int>(), 50);
    EXPECT_EQ(run->Profile().Balance(), 50);
    EXPECT_EQ(spendShows, 0);

    HideHints();
    // The reader now stands on the fourth episode, so this popup is for the fifth. The pointer
    // must be replaced, since the first popup has closed.
    popup = TapNextEpisode();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Shown(popup->GetView().dailyPassButton));
    // After its use the pass is still shown but cannot be tapped, and its text changes from the
    // length of the free access to the time left to wait.
    EXPECT_FALSE(popup->GetView().dailyPassButton->IsInteractable());
    EXPECT_EQ(TextOf(popup->GetView().dailyPassDescription), "Available in 23 h");
}

TEST_F(UnlockPopupTest, TheAdPassSpendsOneOfThreeTokensAndKeepsTheCoins)
{
    StartApp();
    const Comic comic =
        FindComic([](const json& access) { return Flag(access, "ad_pass") && !Flag(access, "daily_pass"); });
    ASSERT_NE(comic.id, 0);
    ASSERT_TRUE(OpenEpisode(comic, 2));
    Commerce::UnlockStripPopup* popup = TapNextEpisode();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Shown(popup->GetView().adPassButton));
    EXPECT_TRUE(popup->GetView().adPassButton->IsInteractable());
    // Tokens held, then tokens needed: three in hand and one per episode.
    EXPECT_EQ(popup->GetView().adPassCounterText->GetText(), "3/1");

    Tap(popup->GetView().adPassButton);
    ASSERT_TRUE(run->WaitUntil([&] { return ReaderOn(comic, comic.episodes[3]) && !Blocker().IsBlocked(); }));
    EXPECT_FALSE(Screens().HasScreen<Commerce::UnlockStripPopup>());
    EXPECT_EQ(UnlockPosts(comic, comic.episodes[3], "ad_pass").size(), 1u);
    // One token of the three is spent, which leaves 2; the coins must not change.
    EXPECT_EQ(ServerAccount()["balances"]["ad_pass_tokens"].get<int>(), 2);
    EXPECT_EQ(run->Profile().AdPassBalance(), 2);
    EXPECT_EQ(run->Profile().Balance(), 50);
}

TEST_F(UnlockPopupTest, WithoutAdPassTokensTheAdPassButtonOpensTheNoAdsPopup)
{
    // With ad loads failing there is no ad to offer, which leads the tap to the no-ads popup.
    StartApp(false);
    const Comic comic =
        FindComic([](const json& access) { return Flag(access, "ad_pass") && !Flag(access, "daily_pass"); });
    ASSERT_NE(comic.id, 0);
    // Takes away the three tokens the account starts with and leaves the coins alone; the client
    // learns of it through Refresh.
    backEnd.AddBalances(AccountId(), 0, -3);
    ASSERT_TRUE(Refresh());
    ASSERT_EQ(run->Profile().AdPassBalance(), 0);
    ASSERT_TRUE(OpenEpisode(comic, 2));
    Commerce::UnlockStripPopup* popup = TapNextEpisode();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Shown(popup->GetView().adPassButton));
    EXPECT_EQ(popup->GetView().adPassCounterText->GetText(), "0/1");

    Tap(popup->GetView().adPassButton);
    ASSERT_TRUE(run->WaitUntil([&] { return Screens().HasScreen<Engagement::NoAdsPopup>(); }));
    // Run before the check that nothing was sent, so that a request already on its way would be
    // seen.
    Barrier();
    EXPECT_TRUE(UnlockPosts(comic, comic.episodes[3], "ad_pass").empty());
    // The popup is looked up by instance, because the no-ads popup now lies on top of it.
    EXPECT_TRUE(Screens().HasScreen(*popup));
}

TEST_F(UnlockPopupTest, AShortBalanceSendsNothingAndLeavesThePopupUsable)
{
    StartApp();
    const Comic comic = FindComic([](const json&) { return true; });
    ASSERT_NE(comic.id, 0);
    // Leaves the account one coin short. For a price of 10 the change is -41, which turns 50 into
    // 9.
    backEnd.AddBalances(AccountId(), comic.price - 1 - 50, 0);
    ASSERT_TRUE(Refresh());
    ASSERT_EQ(run->Profile().Balance(), comic.price - 1);
    ASSERT_TRUE(OpenEpisode(comic, 2));
    Commerce::UnlockStripPopup* popup = TapNextEpisode();
    ASSERT_NE(popup, nullptr);

    Tap(popup->GetView().coinsButton);
    Barrier();
    run->loop.RunFrames(2);
    EXPECT_TRUE(UnlockPosts(comic, comic.episodes[3], "coins").empty());
    // The run-out screen opens over the popup; closed, it leaves the popup as it was.
    auto* runOut = dynamic_cast<Commerce::IRunOutScreen*>(Screens().GetTopScreen());
    ASSERT_NE(runOut, nullptr);
    runOut->CloseScreen(true);
    // Comparing pointers shows that the same popup came back to the top, not a newly opened one.
    ASSERT_TRUE(run->WaitUntil([&] { return Popup() == popup; }));
    EXPECT_TRUE(ControlsUsable(*popup));
    EXPECT_EQ(run->Profile().Balance(), comic.price - 1);
}

// Runs two bad answers in a row against the same popup, then a good one. After each bad answer the
// popup, the balance and the open episode must be as before.
TEST_F(UnlockPopupTest, AnUnusableUnlockAnswerLeavesThePopupUsableForTheNextTap)
{
    StartApp();
    const Comic comic = FindComic([](const json&) { return true; });
    ASSERT_NE(comic.id, 0);
    const int fourth = comic.episodes[3];
    ASSERT_TRUE(OpenEpisode(comic, 2));
    Commerce::UnlockStripPopup* popup = TapNextEpisode();
    ASSERT_NE(popup, nullptr);
    const std::string path =
        "/api/v1/toons/" + std::to_string(comic.id) + "/episodes/" + std::to_string(fourth) + "/unlock/coins";
    // Both kinds of bad answer must end in this same log line, so its text has to match the
    // client's message exactly.
    const std::string line = "User access response is empty after unlock: '" + std::to_string(fourth) + "' toon: '" +
                             std::to_string(comic.id) + "'";

    struct Case {
        const char* name;
        json fault;
        bool failedRequestPopup; // the client shows its own for a refused call
    };
    const Case cases[] = {
        {"not JSON", {{"malformed", true}}, false},
        {"refused", {{"status", 422}}, true},
    };
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json rule = c.fault;
        rule["path"] = path;
        rule["method"] = "POST";
        // The rule applies to one call only, so it is used up by this round's tap and does not
        // affect the next one.
        rule["times"] = 1;
        backEnd.AddFault(rule);
        // Counted before the tap, so a line left by the previous round is not taken for this
        // round's.
        const std::size_t logged = log.EntriesWith(line).size();
        Tap(popup->GetView().coinsButton);
        ++sent;
        ASSERT_TRUE(run->WaitUntil([&] { return UnlockPosts(comic, fourth, "coins").size() == sent; }));
        // The request being received does not mean the client has dealt with the answer; the log
        // line marks that point.
        ASSERT_TRUE(run->WaitUntil([&] { return log.EntriesWith(line).size() == logged + 1; }));
        // Past the blocker's fade-out.
        run->loop.Advance(400);
        auto* failed = dynamic_cast<FailedRequestPopup*>(Screens().GetTopScreen());
        EXPECT_EQ(failed != nullptr, c.failedRequestPopup);
        if (failed) {
            // The failure popup has to be closed and given time to leave before the unlock popup
            // is the top screen again.
            Screens().CloseScreen(*failed, true, true);
            run->loop.Advance(500);
        }
        ASSERT_EQ(Popup(), popup);
        EXPECT_TRUE(ControlsUsable(*popup));
        EXPECT_EQ(run->Profile().Balance(), 50);
        EXPECT_TRUE(Reader().IsReadPageAlreadyOpened(comic.id, comic.episodes[2]));
    }

    // The next tap, answered properly, buys the episode.
    Tap(popup->GetView().coinsButton);
    // Two attempts went before, so this is the third request for the episode, and the only one
    // that costs coins.
    ASSERT_TRUE(run->WaitUntil([&] { return UnlockPosts(comic, fourth, "coins").size() == sent + 1; }));
    ASSERT_TRUE(run->WaitUntil([&] { return spendShows == 1; }));
    run->loop.Advance(Commerce::ToonsAccessManager::SpendAnimationMs + 100);
    ASSERT_TRUE(run->WaitUntil([&] { return ReaderOn(comic, fourth); }));
    EXPECT_FALSE(Screens().HasScreen<Commerce::UnlockStripPopup>());
    EXPECT_EQ(UnlockPosts(comic, fourth, "coins").size(), sent + 1);
    EXPECT_EQ(run->Profile().Balance(), 50 - comic.price);
}

// The global counter above the unlock popup while a coin unlock's spend plays.
TEST_F(UnlockPopupTest, TheGlobalCounterShowsTheNewBalanceAboveThePopup)
{
    // A small phone keeps the picture small.
    Platform::Screen::SetSize(360, 640);
    // The size is set before the start, so that the app is laid out for it and the renderer below
    // gets the same size.
    StartApp();
    // Drawing in software keeps the pixels independent of the machine's graphics hardware, which a
    // comparison with a stored picture needs.
    auto renderer = Platform::SdlRenderer::Software(Platform::Screen::Width(), Platform::Screen::Height());
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(run->loop, *renderer, options);
    const Comic comic = FindComic([](const json&) { return true; });
    ASSERT_NE(comic.id, 0);
    ASSERT_TRUE(OpenEpisode(comic, 2));
    Commerce::UnlockStripPopup* popup = TapNextEpisode();
    ASSERT_NE(popup, nullptr);
    // The clock stands still while answers come: the reader's progress upload, which would make the
    // card behind the popup fetch its progress again after the unlock, stays where it is.
    const auto untilHeld = [&](const std::function<bool()>& done) { return run->loop.RunUntilClockHeld(done, 30000); };
    // The cover is part of the picture, so it must have loaded before the frame is taken.
    ASSERT_TRUE(untilHeld([&] { return popup->GetView().cover->IsLoaded(); }));
    // The reader's next-episode card behind the popup fills its lock from answers of its own,
    // which the spend does not wait for.
    ASSERT_TRUE(untilHeld([&] {
        // Goes through the next-episode views until one holds a card in the Closed state. Cards
        // that do not exist yet or have no state handler are passed over.
        for (auto* next : Reader().Screen()->GetNode().GetComponentsInChildren<Reader::ReadPageNextEpisodeView>())
            if (auto* card = next->GetNode().GetComponentInChildren<Series::ItemCardEpisodeBase>();
                card && card->StateHandler() &&
                card->StateHandler()->CurrentState() == Series::ItemCardEpisodeComicState::Closed)
                return true;
        return false;
    }));
    // Time moves on again here, on purpose, so that anything the loaded content set in motion can
    // finish before the tap.
    run->loop.Advance(500);

    Tap(popup->GetView().coinsButton);
    // The clock is held until the counter appears, so the 600 ms that follow put the animation at
    // the same point on each run.
    ASSERT_TRUE(untilHeld([&] { return spendShows == 1; }));
    run->loop.Advance(600);
    run->loop.RunFrames(2);
    ASSERT_EQ(Popup(), popup);
    int w = 0;
    int h = 0;
    const std::vector<std::uint8_t> frame = presenter.Capture(w, h);
    // Four bytes per pixel: a frame of 360 by 640 has 921,600 bytes.
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    Platform::Testing::ExpectFrameMatchesReference(
        frame, w, h, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/UnlockPopupCounterPicture_reference.png",
        "UnlockPopupCounterPicture");
}

// Without tokens the ad-pass button shows the ad network's ad over the popup; its reward comes
// back as a token that unlocks the episode.
TEST_F(UnlockPopupTest, WithoutAdPassTokensTheAdPassButtonShowsAnAdWhoseRewardUnlocksTheEpisode)
{
    Platform::Screen::SetSize(360, 640);
    StartApp();
    auto renderer = Platform::SdlRenderer::Software(Platform::Screen::Width(), Platform::Screen::Height());
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(run->loop, *renderer, options);
    const Comic comic =
        FindComic([](const json& access) { return Flag(access, "ad_pass") && !Flag(access, "daily_pass"); });
    ASSERT_NE(comic.id, 0);
    backEnd.AddBalances(AccountId(), 0, -3);
    ASSERT_TRUE(Refresh());
    auto& ads = run->Managers()->Resolve<Engagement::IAdManager>();
    // The ad needs its loading time before it can be offered. The wait that follows makes sure the
    // placement is ready before the popup is opened.
    run->loop.Advance(Platform::Sdk::LocalAdMediation::LoadMs);
    ASSERT_TRUE(run->WaitUntil([&] { return ads.IsRewardedVideoAvailable("AdPass1"); }));
    ASSERT_TRUE(OpenEpisode(comic, 2));
    Commerce::UnlockStripPopup* popup = TapNextEpisode();
    ASSERT_NE(popup, nullptr);
    auto& sdk = run->Project().Resolve<Platform::Sdk::LocalAdMediation>();

    Tap(popup->GetView().adPassButton);
    // With an ad available the same button opens the ad's overlay, and the no-ads popup must stay
    // away.
    ASSERT_TRUE(run->WaitUntil([&] { return sdk.Overlay() != nullptr; }));
    EXPECT_FALSE(Screens().HasScreen<Engagement::NoAdsPopup>());
    // Steps a second at a time until the countdown stands at 3. At most five steps are taken, so a
    // countdown that does not move fails the assertion below.
    for (int second = 0; second < 5 && sdk.SecondsLeft() > 3; ++second) {
        run->loop.Advance(1000);
        run->loop.RunFrames(1);
    }
    // The picture shows the ad at this second, so a different value would spoil the comparison.
    ASSERT_EQ(sdk.SecondsLeft(), 3);
    run->loop.RunFrames(2);
    int w = 0;
    int h = 0;
    const std::vector<std::uint8_t> frame = presenter.Capture(w, h);
    Platform::Testing::ExpectFrameMatchesReference(
        frame, w, h, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/AdOverUnlockPopupPicture_reference.png",
        "AdOverUnlockPopupPicture");

    // Runs off the three seconds that are left, after which the reward is due.
    for (int second = 0; second < 3; ++second) {
        run->loop.Advance(1000);
        run->loop.RunFrames(1);
    }
    ASSERT_TRUE(run->WaitUntil([&] { return !sdk.LinesNamed("reward_callback").empty(); }));
    // The ad is closed after the reward has been reported, and the close must be accepted. The
    // unlock request then follows without a second tap on the popup.
    ASSERT_TRUE(sdk.Close());
    ASSERT_TRUE(run->WaitUntil([&] { return !UnlockPosts(comic, comic.episodes[3], "ad_pass").empty(); }));
    // The finished ad counts as exactly one view of the placement.
    EXPECT_EQ(ads.GetPlacement("AdPass1")->ViewsCount(), 1);
    ASSERT_TRUE(run->WaitUntil([&] { return ReaderOn(comic, comic.episodes[3]); }));
}

} // namespace
} // namespace Orvane::E2e
