/*
 * Drives the popup through a rig of fakes. A test first sets what the fakes will answer, then
 * opens the popup, taps buttons or raises subscription and login events, runs frames so that
 * waiting tasks go on, and last reads the calls the fakes recorded. The answers have to be set
 * before the step that uses them. Tests with a table of cases build a new rig for each row, so
 * recorded calls and open screens do not leak from one row into the next.
 */
#include "src/commerce/UnlockStripPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "src/commerce/IRunOutScreen.h"
#include "src/commerce/UnlockPopupRig_testsupport.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/ui/buttons/MultiGraphicsButton.h"

namespace Orvane::Commerce::Testing {
namespace {

using Protocol::AccessType;

// A null label reads as an empty text, so a comparison with real text fails instead of crashing.
// The cast only drops const to reach TextComponent(); the text is read, not changed.
std::string ShownText(const Localization::TextLocalizer* label)
{
    return label ? const_cast<Localization::TextLocalizer*>(label)->TextComponent()->GetText() : std::string();
}

// Looks at the node's own active flag, not at its parents. A null component counts as hidden, so a
// button missing from the view would pass a check that expects it hidden.
bool IsPartShown(const Platform::Component* component)
{
    return component && component->GetNode().ActiveSelf();
}

class StripPopupTest : public ::testing::Test {
protected:
    // Keeps the opened popup for View() and Usable(), which dereference it without a check. A test
    // has to call this and assert the result before it uses either of them.
    UnlockStripPopup* Open(std::shared_ptr<Protocol::ToonAccessData> record = UnlockPopupRig::Access())
    {
        popup = r.Open(std::move(record));
        return popup;
    }
    const UnlockStripPopup::View& View() const { return popup->GetView(); }
    // Keeps the order of the calls and any repeats, so comparing with a one-element vector also
    // proves that no second unlock was asked for.
    std::vector<AccessType> UnlockTypes() const
    {
        std::vector<AccessType> types;
        types.reserve(r.access.unlocks.size());
        for (const auto& unlock : r.access.unlocks)
            types.push_back(unlock.accessType);
        return types;
    }
    bool Usable() const { return View().controls->Interactable(); }

    UnlockPopupRig r;
    UnlockStripPopup* popup = nullptr;
};

// Which pass buttons show, which of them can be used, and what they say.
TEST_F(StripPopupTest, PassButtonsFollowTheRulesAndThePlacement)
{
    struct Case {
        const char* name;
        bool dailyOffered, dailyUsable, adOffered, adUsable;
        // Values other than -2 go into the placement's dailyViewLimit as they are. In the rows
        // below -1 lets the ad pass button show, and 0 hides it even when the pass is usable.
        int placementLimit; // -2: no placement
        bool dailyShown, adShown;
        // Null means that the text is not checked in this row, not that the label must be empty.
        const char* dailyText;
        const char* adText;
        bool counterShown;
    };
    // No row shows both buttons. A usable daily pass is shown, a waiting one gives way to a usable
    // ad pass, and when both wait the daily pass is shown. The counter follows adUsable alone. The
    // ad wait of 26 h reads "Available in 2 h", since 26 - 24 = 2.
    const Case cases[] = {
        {"daily pass free now", true, true, true, false, -1, true, false, "Free for 72 h", nullptr, false},
        {"daily waiting, ad usable", true, false, true, true, -1, false, true, "Available in 5 h", "Free for 24 h",
         true},
        {"both waiting", true, false, true, false, -1, true, false, "Available in 5 h", "Available in 2 h", false},
        {"no daily pass for the episode, title has it", false, false, false, false, -1, false, false, nullptr, nullptr,
         false},
        {"ad pass only, usable", false, false, true, true, -1, false, true, nullptr, "Free for 24 h", true},
        {"ad pass only, waiting", false, false, true, false, -1, false, true, nullptr, "Available in 2 h", false},
        {"ad pass with a disabled placement", false, false, true, true, 0, false, false, nullptr, nullptr, true},
        {"ad pass without a placement", false, false, true, true, -2, false, false, nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnlockPopupRig rig;
        rig.access.dailyOffered = c.dailyOffered;
        rig.access.dailyUsable = c.dailyUsable;
        rig.access.adOffered = c.adOffered;
        rig.access.adUsable = c.adUsable;
        // 5 h 40 min shows its hours, 26 h the hours of its last day.
        rig.access.waits = {{"daily", TimeSpan::FromMinutes(5 * 60 + 40)}, {"ad", TimeSpan::FromHours(26)}};
        if (c.placementLimit == -2)
            rig.ads.placements.clear();
        else
            rig.ads.placements.at("AdPass1").config.dailyViewLimit = c.placementLimit;
        // The two lengths appear in "Free for 72 h" and "Free for 24 h". The price of 1 is the
        // right side of the counter, which reads "0/1" because the user holds no tokens.
        auto record = UnlockPopupRig::Access();
        record->dailyPassTtl = 72;
        record->adPassTtl = 24;
        record->adPassPrice = 1;
        UnlockStripPopup* shown = rig.Open(record);
        // A failed ASSERT returns from the whole test, so the remaining rows are not run. The
        // EXPECT checks below let the loop go on.
        ASSERT_NE(shown, nullptr);
        const UnlockStripPopup::View& view = shown->GetView();
        EXPECT_EQ(IsPartShown(view.dailyPassButton), c.dailyShown);
        EXPECT_EQ(IsPartShown(view.adPassButton), c.adShown);
        // Usability is checked for hidden buttons too. With a disabled placement the ad pass
        // button is hidden and still interactable.
        EXPECT_EQ(view.dailyPassButton->Interactable(), c.dailyUsable);
        EXPECT_EQ(view.adPassButton->Interactable(), c.adUsable);
        if (c.dailyText) {
            EXPECT_EQ(ShownText(view.dailyPassDescription), c.dailyText);
        }
        if (c.adText) {
            EXPECT_EQ(ShownText(view.adPassDescription), c.adText);
        }
        // This is the container's own flag, so it is on in the last two rows although the ad pass
        // button is hidden there.
        EXPECT_EQ(view.adPassCounterContainer->ActiveSelf(), c.counterShown);
        EXPECT_EQ(view.adPassCounterText->GetText(), "0/1");
    }
}

TEST_F(StripPopupTest, TheCoinsButtonShowsOnlyForAPrice)
{
    struct Case {
        std::optional<int> price;
        bool shown;
    };
    // An absent price and a price of 0 have the same effect: the button is hidden, so the episode
    // cannot be taken for nothing through the coins button.
    for (const Case c : {Case{5, true}, Case{std::nullopt, false}, Case{0, false}}) {
        SCOPED_TRACE(c.price ? std::to_string(*c.price) : "absent");
        UnlockPopupRig rig;
        UnlockStripPopup* shown = rig.Open(UnlockPopupRig::Access(c.price));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(IsPartShown(shown->GetView().coinsButton), c.shown);
        if (c.shown) {
            EXPECT_EQ(shown->GetView().coinsPriceText->GetText(), "5");
        }
    }
}

TEST_F(StripPopupTest, InitShowsTheEpisodeAndReportsTheScreenWithItsTitle)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(ShownText(View().episodeNumberText), "Episode 5");
    EXPECT_TRUE(View().autoUnlockToggle->IsOn());
    // The popup switches off the automatic report of its base class and sends its own, which
    // carries the title's id. Comparing the whole list also catches a second report.
    EXPECT_EQ(r.screenOpen.lines, std::vector<std::string>{"unlock_popup toon=5"});
    // Only a part of the text is looked for, so other languages and their order are left open.
    EXPECT_NE(View().languagesText->GetText().find("English"), std::string::npos);
}

TEST_F(StripPopupTest, WithoutAccessDataThePopupClosesAtOnce)
{
    UnlockStripPopup* shown = r.t.screens.CreateScreen<UnlockStripPopup>();
    ASSERT_NE(shown, nullptr);
    // Init is called directly with a null record. The popup has to log the error and close without
    // reporting the screen as opened.
    shown->Init(UnlockPopupRig::Episode(), nullptr, false, std::nullopt);
    r.t.loop.RunFrames(1);
    EXPECT_FALSE(r.IsOpen());
    EXPECT_NE(std::find(r.t.errors.begin(), r.t.errors.end(), "[UnlockStripPopup] Toon access data is null!!"),
              r.t.errors.end());
    EXPECT_TRUE(r.screenOpen.lines.empty());
}

TEST_F(StripPopupTest, TwoQuickCoinTapsUnlockOnceThenThePopupClosesWithAutoUnlockOn)
{
    r.currencies.amounts[CurrencyType::Coins] = 5;
    // With no answer set the unlock stays pending, so the second tap arrives while the first is
    // still running.
    r.access.answer.reset();
    ASSERT_NE(Open(), nullptr);
    r.Settle();
    UnlockPopupRig::Tap(*View().coinsButton);
    UnlockPopupRig::Tap(*View().coinsButton);
    ASSERT_EQ(r.access.unlocks.size(), 1u);
    EXPECT_EQ(r.access.unlocks[0].toonId, 5);
    EXPECT_EQ(r.access.unlocks[0].episodeId, 104);
    EXPECT_EQ(r.access.unlocks[0].accessType, AccessType::Coins);
    // One gate call for two taps shows that the second tap was stopped before the coin check, not
    // only before the unlock.
    ASSERT_EQ(r.currencies.gateCalls.size(), 1u);
    EXPECT_EQ(r.currencies.gateCalls[0].amount, 5);
    EXPECT_EQ(r.currencies.gateCalls[0].itemType, PurchasedItemType::Episode);

    // Answers the pending unlock. The close and the auto-unlock change come from its continuation,
    // so frames have to run before they can be seen.
    r.access.pending.at(0).TrySetResult(true);
    r.t.loop.RunFrames(2);
    EXPECT_FALSE(r.IsOpen());
    EXPECT_EQ(r.autoUnlock.changes, std::vector<std::string>{"5/104 on"});
}

TEST_F(StripPopupTest, AutoUnlockSwitchedOffBeforeTheUnlockStaysOff)
{
    ASSERT_NE(Open(), nullptr);
    r.Settle();
    View().autoUnlockToggle->SetIsOn(false);
    r.currencies.amounts[CurrencyType::Coins] = 5;
    UnlockPopupRig::Tap(*View().coinsButton);
    r.t.loop.RunFrames(2);
    EXPECT_EQ(UnlockTypes(), std::vector<AccessType>{AccessType::Coins});
    // The switch is also sent when it is off: a successful unlock records "off" instead of
    // skipping the call.
    EXPECT_EQ(r.autoUnlock.changes, std::vector<std::string>{"5/104 off"});
}

// After a refusal, a false answer or a failed call the popup stays open and can be used again.
TEST_F(StripPopupTest, AFailedUnlockLeavesThePopupUsable)
{
    struct Case {
        const char* name;
        bool gatePasses;
        std::optional<bool> answer;
        std::optional<std::string> failure;
        std::size_t unlocks;
    };
    // In the first row the unlock would answer true if it were reached, so 0 unlocks proves that
    // the gate stopped it. The last row has no answer but a failure, which the popup has to treat
    // like a false answer.
    const Case cases[] = {
        {"gate refuses", false, true, std::nullopt, 0},
        {"unlock answers false", true, false, std::nullopt, 1},
        {"unlock fails", true, std::nullopt, "no answer", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnlockPopupRig rig;
        rig.currencies.gateAnswer = c.gatePasses;
        rig.access.answer = c.answer;
        rig.access.failure = c.failure;
        UnlockStripPopup* shown = rig.Open(UnlockPopupRig::Access());
        ASSERT_NE(shown, nullptr);
        rig.Settle();
        UnlockPopupRig::Tap(*shown->GetView().coinsButton);
        rig.t.loop.RunFrames(2);
        EXPECT_EQ(rig.access.unlocks.size(), c.unlocks);
        EXPECT_TRUE(rig.IsOpen());
        EXPECT_TRUE(shown->GetView().controls->Interactable());
        EXPECT_TRUE(rig.autoUnlock.changes.empty());
        // Usable again: a second tap asks again.
        UnlockPopupRig::Tap(*shown->GetView().coinsButton);
        rig.t.loop.RunFrames(2);
        // One gate call for each tap, in the refused case as well. A count of 1 would mean that
        // the popup stayed locked after the failure.
        EXPECT_EQ(rig.currencies.gateCalls.size(), 2u);
    }
}

TEST_F(StripPopupTest, TheDailyPassUnlocksAndCloses)
{
    r.access.dailyOffered = true;
    r.access.dailyUsable = true;
    ASSERT_NE(Open(), nullptr);
    r.Settle();
    UnlockPopupRig::Tap(*View().dailyPassButton);
    r.t.loop.RunFrames(2);
    EXPECT_EQ(UnlockTypes(), std::vector<AccessType>{AccessType::DailyPass});
    EXPECT_TRUE(r.currencies.gateCalls.empty()) << "the daily pass costs nothing";
    EXPECT_FALSE(r.IsOpen());
}

// Too few ad-pass tokens: a rewarded video, and once its reward covers the price the episode
// unlocks without a second tap.
TEST_F(StripPopupTest, ARewardedVideoThatCoversThePriceUnlocksWithoutASecondTap)
{
    r.access.adOffered = true;
    r.access.adUsable = true;
    r.ads.loaded["AdPass1"] = true;
    r.ads.answer = Engagement::AdResult::Success;
    ASSERT_NE(Open(), nullptr);
    r.Settle();
    UnlockPopupRig::Tap(*View().adPassButton);
    // One frame brings the flow past the video to the account request, where it waits. No unlock
    // may be sent before that answer, because the new token count is not known yet.
    r.t.loop.RunFrames(1);
    EXPECT_EQ(r.ads.shown, std::vector<std::string>{"AdPass1"});
    EXPECT_TRUE(r.access.unlocks.empty());
    ASSERT_EQ(r.client.calls.size(), 1u) << "the account is refreshed after the reward";

    // The cashier credited one token; the wallet follows the profile.
    r.currencies.amounts[CurrencyType::AdPass] = 1;
    // Answers the first account request with a profile that holds 1 token. This covers the price,
    // and the unlock follows with no further tap.
    r.AnswerAccountInfo(0, 1);
    r.t.loop.RunFrames(3);
    EXPECT_EQ(UnlockTypes(), std::vector<AccessType>{AccessType::AddPass});
    // Still one video, so the flow went straight to the unlock after the refresh and did not offer
    // another.
    EXPECT_EQ(r.ads.shown.size(), 1u);
    EXPECT_FALSE(r.IsOpen());
    EXPECT_EQ(r.autoUnlock.changes, std::vector<std::string>{"5/104 on"});
}

TEST_F(StripPopupTest, ARewardedVideoThatFallsShortOnlyRefreshesTheCounter)
{
    r.access.adOffered = true;
    r.access.adUsable = true;
    r.ads.loaded["AdPass1"] = true;
    r.ads.answer = Engagement::AdResult::Success;
    auto record = UnlockPopupRig::Access();
    record->adPassPrice = 3;
    ASSERT_NE(Open(record), nullptr);
    r.Settle();
    UnlockPopupRig::Tap(*View().adPassButton);
    r.t.loop.RunFrames(1);
    // The profile now holds 2 tokens against a price of 3, so nothing is unlocked. The wallet fake
    // is left unchanged, which shows that the counter takes its "2" from the account answer.
    r.AnswerAccountInfo(0, 2);
    r.t.loop.RunFrames(3);
    EXPECT_TRUE(r.access.unlocks.empty());
    EXPECT_EQ(View().adPassCounterText->GetText(), "2/3");
    EXPECT_TRUE(r.IsOpen());
    EXPECT_TRUE(Usable());
}

TEST_F(StripPopupTest, WithoutAVideoTheNoAdsPopupOpens)
{
    struct Case {
        const char* name;
        bool loaded, ready;
    };
    // Two separate reasons to have no video: the placement is ready but nothing is loaded, or a
    // video is loaded but the placement is not ready. Both have to end in the same popup without
    // an attempt to show an ad.
    for (const Case c : {Case{"nothing loaded", false, true}, Case{"placement waiting", true, false}}) {
        SCOPED_TRACE(c.name);
        UnlockPopupRig rig;
        rig.access.adOffered = true;
        rig.access.adUsable = true;
        if (c.loaded)
            rig.ads.loaded["AdPass1"] = true;
        rig.ads.placements.at("AdPass1").ready = c.ready;
        UnlockStripPopup* shown = rig.Open(UnlockPopupRig::Access());
        ASSERT_NE(shown, nullptr);
        rig.Settle();
        UnlockPopupRig::Tap(*shown->GetView().adPassButton);
        rig.t.loop.RunFrames(1);
        EXPECT_TRUE(rig.ads.shown.empty());
        EXPECT_TRUE(rig.IsOpen<Orvane::Testing::NoAdsPopup>());
        EXPECT_TRUE(shown->GetView().controls->Interactable());
    }
}

TEST_F(StripPopupTest, AnAdPassTapThatNeedsSignInOnlyAsksForIt)
{
    r.access.adOffered = true;
    r.access.adUsable = true;
    r.login.signedIn = false;
    r.login.spendLoginRequired.insert(CurrencyType::AdPass);
    ASSERT_NE(Open(), nullptr);
    r.Settle();
    UnlockPopupRig::Tap(*View().adPassButton);
    // No frames are run after the tap, so the prompt has to come within the tap itself, before the
    // currency gate or any ad is asked.
    EXPECT_EQ(r.login.prompts.size(), 1u);
    EXPECT_TRUE(r.currencies.gateCalls.empty());
    EXPECT_TRUE(r.ads.shown.empty());
}

// Premium bought while the popup is open opens the episode only where premium covers the
// title; elsewhere nothing is bought without a tap.
TEST_F(StripPopupTest, PremiumUnlocksOnlyATitleItCovers)
{
    struct Case {
        const char* type;
        bool isSubscription;
        bool unlocks;
    };
    // Only the first row meets both conditions, a "premium" subscription and a title that it
    // covers. Each of the others breaks one of them.
    for (const Case c : {Case{"premium", true, true}, Case{"premium", false, false}, Case{"", true, false},
                         Case{"comics_plus", true, false}}) {
        SCOPED_TRACE(std::string(c.type) + (c.isSubscription ? " subscription title" : " other title"));
        UnlockPopupRig rig;
        // The wallet could pay the price, so a purchase started by mistake would not be held back
        // by a lack of coins.
        rig.currencies.amounts[CurrencyType::Coins] = 50;
        auto record = UnlockPopupRig::Access();
        record->isSubscription = c.isSubscription;
        ASSERT_NE(rig.Open(record), nullptr);
        rig.subscriptions.Change(c.type);
        rig.t.loop.RunFrames(2);
        EXPECT_EQ(rig.access.unlocks.size(), c.unlocks ? 1u : 0u);
        EXPECT_EQ(rig.IsOpen(), !c.unlocks);
        EXPECT_TRUE(rig.currencies.gateCalls.empty());
    }
}

// As the run-out screen: never opaque, so the popup below stays awake.
class RunOutDouble final : public IRunOutScreen {
public:
    bool IsFullscreenOpaqueWhenFadedIn() const override { return false; }
    // Does nothing, as the test creates the screen itself and needs only its presence on the
    // stack.
    void Init(CurrencyType, int, PurchasedItemType, bool) override { }
};

// Premium bought on the run-out screen the popup opened: that screen goes, the episode opens.
TEST_F(StripPopupTest, PremiumClosesTheRunOutScreenAndOpensTheEpisode)
{
    // The template has to be registered before CreateScreen<IRunOutScreen>() below can build the
    // double.
    r.t.templates.Register("Screens/RunOutScreen", [](Platform::Node& root) { root.AddComponent<RunOutDouble>(); });
    auto record = UnlockPopupRig::Access();
    record->isSubscription = true;
    ASSERT_NE(Open(record), nullptr);
    ASSERT_NE(r.t.screens.CreateScreen<IRunOutScreen>(), nullptr);
    r.Settle();
    r.subscriptions.Change("premium");
    r.t.loop.RunFrames(2);
    EXPECT_EQ(r.t.screens.FindScreen<IRunOutScreen>(), nullptr);
    // The premium unlock is sent with the Coins access type although no coins button was tapped.
    EXPECT_EQ(UnlockTypes(), std::vector<AccessType>{AccessType::Coins});
    EXPECT_FALSE(r.IsOpen());
    EXPECT_EQ(r.autoUnlock.changes, std::vector<std::string>{"5/104 on"});
}

TEST_F(StripPopupTest, APremiumChangeDuringARecheckWaitsForIt)
{
    r.access.answer.reset();
    auto record = UnlockPopupRig::Access();
    record->isSubscription = true;
    ASSERT_NE(Open(record), nullptr);
    r.subscriptions.Change("premium");
    // The second change comes while the unlock of the first is unanswered. It must not send its
    // own, so the count stays at 1 both before and after the answer.
    r.subscriptions.Change("premium");
    r.t.loop.RunFrames(1);
    EXPECT_EQ(r.access.unlocks.size(), 1u);
    r.access.pending.at(0).TrySetResult(true);
    r.t.loop.RunFrames(2);
    EXPECT_EQ(r.access.unlocks.size(), 1u);
    EXPECT_FALSE(r.IsOpen());
}

TEST_F(StripPopupTest, SigningInOrOutClosesThePopup)
{
    for (const bool signedIn : {true, false}) {
        UnlockPopupRig rig;
        ASSERT_NE(rig.Open(UnlockPopupRig::Access()), nullptr);
        // The new state makes no difference: a sign-in and a sign-out each close the popup.
        rig.login.OnLoginStatusChanged().Invoke(signedIn);
        rig.t.loop.RunFrames(1);
        EXPECT_FALSE(rig.IsOpen()) << signedIn;
    }
}

} // namespace
} // namespace Orvane::Commerce::Testing
