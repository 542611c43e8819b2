/*
 * Plays rewarded ads against the local mediation SDK and checks what the app's ad provider, that
 * SDK and the back end make of them. A show goes from the provider to the SDK, whose calls and
 * events come out as named lines; the outcome returns through a callback into the fixture's
 * results, while the credit is settled at the back end under the show's guid. Time moves by hand:
 * ads load and count down as the tests advance the run loop. Initialization has to finish before
 * loading time is advanced, and loading before a show.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/render/SdlRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Screen.h"
#include "platform/sdk/LocalAdMediation.h"
#include "platform/sdk/LocalConsentManagement.h"
#include "platform/ui/Button.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/engagement/AppLovinAdProvider.h"
#include "src/engagement/AppLovinManager.h"
#include "src/engagement/AppsFlyerManager.h"
#include "src/engagement/CmpManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace Orvane::E2e {
namespace {

using Analytics::AdDisplayResult;
using Analytics::AdResult;
using Analytics::AppLovinAdProvider;
using Analytics::AppLovinManager;
using nlohmann::json;

// Every test starts the SDKs as a new process would, on a fresh install of the app.
class AdsTest : public E2eTest {
protected:
    // Both managers keep state that outlives a single run, so it is cleared before the test starts
    // the app and again in the destructor, which leaves nothing behind for the next test in the
    // same process.
    AdsTest()
    {
        AppLovinManager::ResetProcessStateForTests();
        Analytics::AppsFlyerManager::ResetProcessStateForTests();
    }
    ~AdsTest() override
    {
        AppLovinManager::ResetProcessStateForTests();
        Analytics::AppsFlyerManager::ResetProcessStateForTests();
    }

    // Resolved from the current run at the time of the call, so neither accessor may be used once
    // run has been reset.
    Platform::Sdk::LocalAdMediation& Sdk() { return run->Project().Resolve<Platform::Sdk::LocalAdMediation>(); }
    AppLovinAdProvider& Provider() { return run->Get<AppLovinAdProvider>(); }

    // The lines of sdk/ads.jsonl in the data folder, as the file holds them.
    std::vector<json> FileLines()
    {
        // Lines may still be buffered; without the flush the file could lag behind what the SDK
        // has already recorded.
        Sdk().Flush();
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        EXPECT_EQ(Sdk().FilePath().filename(), "ads.jsonl");
        EXPECT_EQ(Sdk().FilePath().parent_path().filename(), "sdk");
        std::vector<json> lines;
        std::ifstream in(Sdk().FilePath());
        // A blank or cut-off line makes parse throw and fails the test, so reading also proves
        // that the file holds one JSON value per line.
        for (std::string line; std::getline(in, line);)
            lines.push_back(json::parse(line));
        return lines;
    }
    std::vector<json> FileLinesNamed(const std::string& name)
    {
        std::vector<json> named;
        // The lines are a fresh copy from the file, so moving the matching ones out costs nothing
        // later.
        for (json& line : FileLines())
            if (line["name"] == name)
                named.push_back(std::move(line));
        return named;
    }

    // Signed in with both ad units loaded.
    void StartWithLoadedAds()
    {
        StartSignedIn();
        ASSERT_TRUE(run->WaitUntil([&] { return Provider().IsInitialized(); }));
        // Loading starts after initialization and takes LoadMs on the loop's clock, so this
        // advance would come too early before the wait above.
        run->loop.Advance(Platform::Sdk::LocalAdMediation::LoadMs);
        ASSERT_TRUE(run->WaitUntil([&] { return Provider().IsRewardedVideoAvailable("FreeCoins1"); }));
        // Checked without a further wait: both loads are requested at the start, so the second
        // unit should be ready along with the first.
        ASSERT_TRUE(Provider().IsRewardedVideoAvailable("AdPass1"));
    }

    void Show(const char* placement)
    {
        // A refused show reports before this returns, whereas a shown ad reports by the time it is
        // closed. The results therefore keep the order of the callbacks, not that of the shows.
        Provider().ShowRewardedVideo(placement, [this](AdDisplayResult result) { results.push_back(result); });
    }
    void Seconds(int n)
    {
        // Goes in one-second steps with a frame after each, so the ad sees time pass gradually:
        // Seconds(5) gives five frames 1000 ms apart, not one jump.
        for (int i = 0; i < n; ++i) {
            run->loop.Advance(1000.0);
            run->loop.RunFrames(1);
        }
    }
    // Presses the ad's close button, as the user does.
    bool PressClose()
    {
        Platform::Node* overlay = Sdk().Overlay();
        if (overlay == nullptr)
            return false;
        for (Platform::Button* button : overlay->GetComponentsInChildren<Platform::Button>())
            if (button->GetNode().Name() == "Close") {
                // Returns right after the click, since closing takes the overlay down and its
                // buttons must not be walked any further.
                button->onClick.Invoke();
                return true;
            }
        return false;
    }

    std::vector<AdDisplayResult> results;
};

TEST_F(AdsTest, AfterConsentAndGhostTheSdkStartsWithTheGhostsIdAndLoadsEveryUnitOnce)
{
    StartSignedIn();
    ASSERT_TRUE(run->WaitUntil([&] { return Provider().IsInitialized(); }));
    const std::string userId = run->Auth().Id().value_or("");
    ASSERT_FALSE(userId.empty());
    std::vector<std::string> calls;
    for (const json& line : FileLines()) {
        EXPECT_TRUE(line.contains("time"));
        if (line["kind"] == "call")
            calls.push_back(line["name"]);
    }
    // The consent form's outcome may reach the SDK before its start; the start itself sets
    // everything again in its order.
    const auto start = std::find(calls.begin(), calls.end(), "set_verbose_logging");
    // If the logging call never came, start equals calls.end() and the empty list fails the
    // comparison.
    EXPECT_EQ(std::vector<std::string>(start, calls.end()),
              (std::vector<std::string>{"set_verbose_logging", "set_do_not_sell", "set_has_user_consent",
                                        "initialize_sdk", "load_rewarded_ad", "load_rewarded_ad"}));
    EXPECT_EQ(calls.front(), "set_user_id");
    ASSERT_EQ(FileLinesNamed("set_user_id").size(), 1u);
    EXPECT_EQ(FileLinesNamed("set_user_id")[0]["user_id"], userId);
    EXPECT_EQ(FileLinesNamed("set_verbose_logging")[0]["enabled"], false);
    EXPECT_EQ(FileLinesNamed("set_do_not_sell")[0]["do_not_sell"], false);
    auto& cmp = run->Get<Analytics::CmpManager>();
    for (const json& line : FileLinesNamed("set_has_user_consent"))
        EXPECT_EQ(line["has_user_consent"], cmp.HasConsentForPersonalizedAds());
    EXPECT_EQ(FileLinesNamed("initialize_sdk")[0]["user_id"], userId);
    EXPECT_EQ(FileLinesNamed("sdk_initialized").size(), 1u);
    const std::vector<json> loads = FileLinesNamed("load_rewarded_ad");
    EXPECT_EQ(loads[0]["ad_unit_id"], "3f9a1c7e5b2d4a60");
    EXPECT_EQ(loads[1]["ad_unit_id"], "8b2e6d4f1a9c3e75");

    // The privacy options withdraw the purposes of personalised ads: the SDK hears of it at once.
    auto& consentSdk = run->Project().Resolve<Platform::Sdk::LocalConsentManagement>();
    consentSdk.Options().purposeConsents = "1";
    // The wait below asks for exactly one line more than this count, so it also fails if the
    // consent is sent twice at once.
    const std::size_t before = Sdk().LinesNamed("set_has_user_consent").size();
    cmp.ShowCmpForExistingUser();
    ASSERT_TRUE(run->WaitUntil([&] { return Sdk().LinesNamed("set_has_user_consent").size() == before + 1; }));
    EXPECT_EQ(Sdk().LinesNamed("set_has_user_consent").back()["has_user_consent"], false);
    EXPECT_FALSE(cmp.HasConsentForPersonalizedAds());

    // A reload finds the SDK running.
    const int loadsBefore = run->SceneLoads();
    run->Driver().Reload();
    // Waits for the scene count to rise by one, so that the checks below don't run against the
    // scene from before the reload.
    ASSERT_TRUE(run->WaitUntil([&] { return run->SceneLoads() == loadsBefore + 1; }));
    ASSERT_TRUE(run->FinishStart());
    ASSERT_TRUE(run->Get<AppLovinManager>().InitializationTask().IsCompletedSuccessfully());
    EXPECT_TRUE(run->Get<AppLovinManager>().InitializationTask().GetResult());
    EXPECT_EQ(FileLinesNamed("initialize_sdk").size(), 1u);
}

TEST_F(AdsTest, ARewardedAdIsConfirmedByTheBackEndOnceThroughItsGuid)
{
    StartWithLoadedAds();
    const std::string token = *run->Auth().Token();
    const int tokensBefore = ServerAccount()["balances"]["ad_pass_tokens"];

    Show("AdPass1");
    const std::vector<json> shows = Sdk().LinesNamed("show_rewarded_ad");
    ASSERT_EQ(shows.size(), 1u);
    // The ordered type keeps the keys as they were written. Plain json sorts them and would give
    // advertising_id, appsflyer_id, guid whatever the app sent.
    const nlohmann::ordered_json customData = nlohmann::ordered_json::parse(shows[0]["custom_data"].get<std::string>());
    std::vector<std::string> keys;
    for (const auto& [key, value] : customData.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"guid", "appsflyer_id", "advertising_id"}));
    EXPECT_EQ(customData["appsflyer_id"], run->Get<Analytics::AppsFlyerManager>().AppsflyerId());
    const std::string guid = customData["guid"];

    // While it shows: a second show is refused, a placement without unit has none.
    Show("FreeCoins1");
    Show("NoSuchPlacement");
    // No frame has run since the shows, so both refusals were reported at once. FreeCoins1 is
    // refused although its ad is loaded, because the AdPass1 ad is still up.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].Result, AdResult::AlreadyShowing);
    EXPECT_EQ(results[1].Result, AdResult::NotAvailable);
    results.clear();

    // Not yet reported by the network: nothing to credit.
    EXPECT_THROW(backEnd.GetJson("/api/v2/applovin/status?guid=" + guid, token), std::runtime_error);
    run->loop.RunFrames(2);
    EXPECT_EQ(Sdk().LinesNamed("ad_revenue_paid").size(), 1u);
    // Covers the whole countdown: the picture test below reads 3 seconds left after 2, which makes
    // 5 in all.
    Seconds(5);
    ASSERT_TRUE(run->WaitUntil([&] { return !Sdk().LinesNamed("reward_callback").empty(); }));
    EXPECT_EQ(Sdk().LinesNamed("reward_callback")[0]["status"], 201);
    ASSERT_TRUE(PressClose());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Result, AdResult::Success);
    EXPECT_EQ(results[0].AuctionId, guid);
    EXPECT_EQ(Sdk().Overlay(), nullptr);

    // Asks twice with the same guid: the balance stays at tokensBefore + 1, so repeating the
    // question must not credit again.
    for (int ask = 0; ask < 2; ++ask)
        EXPECT_EQ(backEnd.GetJson("/api/v2/applovin/status?guid=" + guid, token)["data"]["ad_pass_balance"],
                  tokensBefore + 1)
            << ask;
    EXPECT_EQ(ServerAccount()["balances"]["ad_pass_tokens"], tokensBefore + 1);

    // Closed early: no reward, nothing reported.
    results.clear();
    // The first ad is used up by its show, so the unit needs another loading time before it can be
    // shown again.
    run->loop.Advance(Platform::Sdk::LocalAdMediation::LoadMs);
    ASSERT_TRUE(run->WaitUntil([&] { return Provider().IsRewardedVideoAvailable("AdPass1"); }));
    Show("AdPass1");
    run->loop.RunFrames(2);
    // Stops 2 seconds into the 5, so closing now counts as cancelling.
    Seconds(2);
    ASSERT_TRUE(PressClose());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Result, AdResult::Canceled);
    EXPECT_EQ(results[0].AuctionId, std::nullopt);
    Barrier();
    EXPECT_EQ(Sdk().LinesNamed("reward_callback").size(), 1u);
    // Both closes are recorded as hidden, the cancelled one too; the reward callback is what tells
    // them apart.
    EXPECT_EQ(FileLinesNamed("ad_hidden").size(), 2u);
}

TEST_F(AdsTest, TheAdCoversTheAppWithItsCountdownAndCloseButton)
{
    // Set before the app starts, so that the layout and the renderer made below share one size.
    Platform::Screen::SetSize(360, 640);
    StartWithLoadedAds();
    auto renderer = Platform::SdlRenderer::Software(Platform::Screen::Width(), Platform::Screen::Height());
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(run->loop, *renderer, options);
    Show("AdPass1");
    run->loop.RunFrames(2);
    Seconds(2);
    EXPECT_EQ(Sdk().SecondsLeft(), 3);
    run->loop.RunFrames(2);
    int w = 0;
    int h = 0;
    // Capture fills in w and h. With four bytes to a pixel, a 360 by 640 frame takes 921,600
    // bytes.
    const std::vector<std::uint8_t> frame = presenter.Capture(w, h);
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    Platform::Testing::ExpectFrameMatchesReference(
        frame, w, h, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/AdOverlayPicture_reference.png",
        "AdOverlayPicture");
    ASSERT_TRUE(PressClose());
    run.reset();
    Platform::Screen::Reset();
}

} // namespace
} // namespace Orvane::E2e
