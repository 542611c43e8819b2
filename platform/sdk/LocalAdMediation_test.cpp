/*
 * Runs the local rewarded-video mediation on a manual clock and checks the order of its callbacks,
 * its countdown, its overlay and its recorded lines. The fixture subscribes to the rewarded
 * callbacks and turns each one into a short string in `seen`, so a test compares a single ordered
 * list. Time passes when a test calls Advance or runs frames, and callbacks other than the closing
 * one are expected on a later frame than the call behind them. A test that shows an ad goes
 * through Loaded first, which makes the unit ready and empties `seen`.
 */
#include "platform/sdk/LocalAdMediation.h"

#include "platform/device/TempFolder_testsupport.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace Platform::Sdk {
namespace {

using nlohmann::json;

// Keeps the order of the lines, so comparing the result checks the sequence as well as the names.
// Each line needs a string "name": operator[] on a const json does not add a missing key.
std::vector<std::string> Names(const std::vector<json>& lines)
{
    std::vector<std::string> names;
    names.reserve(lines.size());
    for (const json& line : lines)
        names.push_back(line["name"]);
    return names;
}

class LocalAdMediationTest : public ::testing::Test {
protected:
    LocalAdMediationTest()
    {
        subscriptions.push_back(sdk.Rewarded().onAdLoaded.Subscribe(
            [this](const std::string& unit, const AdInfo&) { seen.push_back("loaded " + unit); }));
        subscriptions.push_back(sdk.Rewarded().onAdLoadFailed.Subscribe(
            [this](const std::string& unit, const AdErrorInfo&) { seen.push_back("load failed " + unit); }));
        subscriptions.push_back(sdk.Rewarded().onAdDisplayed.Subscribe(
            [this](const std::string&, const AdInfo&) { seen.push_back("displayed"); }));
        // The amount goes through std::to_string, which prints six decimals, so 0.004 is seen as
        // "0.004000".
        subscriptions.push_back(
            sdk.Rewarded().onAdRevenuePaid.Subscribe([this](const std::string&, const AdInfo& info) {
                seen.push_back("revenue " + info.placement + " " + std::to_string(info.revenue));
            }));
        subscriptions.push_back(sdk.Rewarded().onAdReceivedReward.Subscribe(
            [this](const std::string&, const AdReward&, const AdInfo&) { seen.push_back("reward"); }));
        subscriptions.push_back(sdk.Rewarded().onAdHidden.Subscribe(
            [this](const std::string&, const AdInfo&) { seen.push_back("hidden"); }));
        subscriptions.push_back(sdk.Rewarded().onAdDisplayFailed.Subscribe(
            [this](const std::string&, const AdErrorInfo& error, const AdInfo&) {
                seen.push_back("display failed " + error.message);
            }));
    }

    // Two frames follow the clock step: work that has come due can resume, and a callback it puts
    // off by one frame still arrives before the caller looks.
    void Advance(double ms)
    {
        loop.Advance(ms);
        loop.RunFrames(2);
    }
    // ASSERT_TRUE returns from the function it stands in, so this helper has to return void.
    // Clearing `seen` drops the "loaded" entry, and tests can then compare the list from the show
    // onwards.
    void Loaded(const std::string& unit)
    {
        sdk.LoadRewardedAd(unit);
        Advance(LocalAdMediation::LoadMs);
        ASSERT_TRUE(sdk.IsRewardedAdReady(unit));
        seen.clear();
    }
    // Goes through the button in the overlay instead of calling Close() on the SDK, so the wiring
    // of the button is tested too. False when no ad is on screen or no button has that name.
    bool PressClose()
    {
        Node* overlay = sdk.Overlay();
        if (overlay == nullptr)
            return false;
        for (Button* button : overlay->GetComponentsInChildren<Button>())
            if (button->GetNode().Name() == "Close") {
                button->onClick.Invoke();
                // Returns at once, because the press takes the overlay down and the remaining
                // buttons must not be touched after it.
                return true;
            }
        return false;
    }
    // Needs an ad on screen, since the overlay is used without a null check. An empty result means
    // that no text node has the name.
    std::string CountdownText() const
    {
        for (Text* text : sdk.Overlay()->GetComponentsInChildren<Text>())
            if (text->GetNode().Name() == "Countdown")
                return text->GetText();
        return {};
    }

    // The order of these members matters: the scene takes the loop, and the SDK takes the folder's
    // path and the scene. Destruction runs backwards, so the subscriptions go before the SDK and
    // the SDK goes before the folder that holds its file.
    Loop loop{ClockMode::Manual};
    Scene scene{loop};
    Testing::TempFolder folder;
    LocalAdMediation sdk{folder.Path() / "sdk" / "ads.jsonl", {}, nullptr, &scene};
    std::vector<Subscription> subscriptions;
    std::vector<std::string> seen;
};

TEST_F(LocalAdMediationTest, TheStartAnswersOnALaterFrameAndALoadAfterOneSecond)
{
    int started = 0;
    Subscription s = sdk.OnSdkInitialized().Subscribe([&] { ++started; });
    sdk.SetUserId("7");
    sdk.InitializeSdk();
    EXPECT_EQ(started, 0);
    loop.RunFrames(1);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(sdk.IsInitialized());

    sdk.Options().failLoads = 2;
    sdk.LoadRewardedAd("unit-a");
    // Each pass waits 900 ms and expects silence, then 100 ms more to reach the full 1000 ms.
    // After a failure the pass starts the next load itself; after the third answer the unit is
    // ready and no load follows, which leaves exactly three load lines in the file.
    for (const char* expected : {"load failed unit-a", "load failed unit-a", "loaded unit-a"}) {
        seen.clear();
        Advance(LocalAdMediation::LoadMs - 100.0);
        EXPECT_TRUE(seen.empty());
        Advance(100.0);
        EXPECT_EQ(seen, std::vector<std::string>{expected});
        if (!sdk.IsRewardedAdReady("unit-a"))
            sdk.LoadRewardedAd("unit-a");
    }

    // Each call and callback is a line of the file, with its time.
    sdk.Flush();
    std::ifstream in(sdk.FilePath());
    std::vector<json> file;
    for (std::string line; std::getline(in, line);)
        file.push_back(json::parse(line));
    EXPECT_EQ(Names(file), (std::vector<std::string>{"set_user_id", "initialize_sdk", "sdk_initialized",
                                                     "load_rewarded_ad", "ad_load_failed", "load_rewarded_ad",
                                                     "ad_load_failed", "load_rewarded_ad", "ad_loaded"}));
    // Index 1 is the initialize_sdk line: the user id set before the start is expected to be
    // carried by it.
    EXPECT_EQ(file[1]["user_id"], "7");
    for (std::size_t i = 0; i < file.size(); ++i) {
        EXPECT_TRUE(file[i].contains("time"));
        // Lines() holds its entries without the time, so the field has to go before the two can be
        // equal.
        file[i].erase("time");
        EXPECT_EQ(file[i], sdk.Lines()[i]);
    }
}

TEST_F(LocalAdMediationTest, AWatchedAdCountsDownToItsRewardAndEndsWhenClosed)
{
    Loaded("unit-a");
    sdk.ShowRewardedAd("unit-a", "AdPass1", R"({"guid":"g"})");
    ASSERT_NE(sdk.Overlay(), nullptr);
    // The show uses up the loaded ad at once, before any callback has arrived.
    EXPECT_FALSE(sdk.IsRewardedAdReady("unit-a"));
    EXPECT_TRUE(seen.empty());
    loop.RunFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"displayed", "revenue AdPass1 0.004000"}));
    EXPECT_EQ(CountdownText(), "Reward in 5 s");

    // One ad at a time.
    sdk.ShowRewardedAd("unit-a", "AdPass1", "{}");
    loop.RunFrames(1);
    // The first show already used up the load, so this also fixes which message wins: "already
    // showing" comes before "not ready".
    EXPECT_EQ(seen.back(), "display failed An ad is already showing");

    // Four steps take the countdown from 5 to 1; the reward must wait for the fifth.
    for (int second = 4; second >= 1; --second) {
        Advance(1000.0);
        EXPECT_EQ(sdk.SecondsLeft(), second);
    }
    EXPECT_EQ(CountdownText(), "Reward in 1 s");
    EXPECT_NE(seen.back(), "reward");
    Advance(1000.0);
    EXPECT_EQ(seen.back(), "reward");
    EXPECT_EQ(CountdownText(), "Reward granted");
    ASSERT_TRUE(PressClose());
    // No frame runs between the press and this check: the hidden callback comes from within the
    // close itself.
    EXPECT_EQ(seen.back(), "hidden");
    EXPECT_EQ(sdk.Overlay(), nullptr);
    EXPECT_TRUE(sdk.LinesNamed("ad_hidden")[0]["rewarded"].get<bool>());
    EXPECT_EQ(sdk.LinesNamed("show_rewarded_ad")[0]["custom_data"], R"({"guid":"g"})");
}

TEST_F(LocalAdMediationTest, AnAdClosedEarlyGivesNoRewardAndAnUnloadedOneFailsToDisplay)
{
    Loaded("unit-a");
    sdk.ShowRewardedAd("unit-a", "AdPass1", "{}");
    loop.RunFrames(1);
    Advance(1000.0);
    ASSERT_TRUE(PressClose());
    // Ten more seconds pass, twice the whole countdown, so one that survived the close would have
    // added a "reward" to the list below.
    Advance(5000.0);
    Advance(5000.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"displayed", "revenue AdPass1 0.004000", "hidden"}));
    EXPECT_FALSE(sdk.LinesNamed("ad_hidden")[0]["rewarded"].get<bool>());
    EXPECT_FALSE(sdk.Close());

    seen.clear();
    // The earlier show consumed the load and nothing was loaded since, so this one fails a frame
    // later without putting up an overlay.
    sdk.ShowRewardedAd("unit-a", "AdPass1", "{}");
    EXPECT_EQ(sdk.Overlay(), nullptr);
    loop.RunFrames(1);
    EXPECT_EQ(seen, std::vector<std::string>{"display failed Ad not ready"});
}

} // namespace
} // namespace Platform::Sdk
