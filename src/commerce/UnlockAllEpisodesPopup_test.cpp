/*
 * Checks the whole-title popup on a screen stack with recording doubles for the services it uses.
 * Each test opens the popup, lets it settle, taps the coin button where needed, then compares the
 * widgets and the doubles' records. The expected values come from the rig's fixed title, id 5, and
 * its bulk price of 40.
 */
#include "src/commerce/UnlockAllEpisodesPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Text.h"
#include "src/commerce/UnlockPopupRig_testsupport.h"
#include "src/ui/buttons/MultiGraphicsButton.h"

namespace Orvane::Commerce::Testing {
namespace {

class UnlockAllTest : public ::testing::Test {
protected:
    // Settles after Init so that the popup has faded in before a test taps it. Returns null if the
    // screen was not created, so tests assert on the result first.
    UnlockAllEpisodesPopup* Open(std::vector<std::string> locales = {"en"})
    {
        popup = r.t.screens.CreateScreen<UnlockAllEpisodesPopup>();
        if (popup)
            popup->Init(UnlockPopupRig::Episode()->toon, std::move(locales), UnlockPopupRig::Access());
        r.Settle();
        return popup;
    }

    UnlockPopupRig r;
    UnlockAllEpisodesPopup* popup = nullptr;
};

TEST_F(UnlockAllTest, ShowsTheTitleAndItsBulkPriceAndReportsTheScreen)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(popup->GetView().titleText->GetText(), "The Lighthouse Keeper");
    EXPECT_EQ(popup->GetView().coinsPriceText->GetText(), "40");
    // Comparing the whole list also proves that the opening was reported just once.
    EXPECT_EQ(r.screenOpen.lines, std::vector<std::string>{"unlock_all_popup toon=5"});
    const std::string withList = popup->GetView().languagesText->GetText();
    popup->SetToonLocales(nullptr);
    EXPECT_EQ(popup->GetView().languagesText->GetText(), "<size=30px><alpha=#7F>Languages:</size>");
    // rfind from position 0 can match only at the start, so this pins the prefix and leaves the
    // language names open.
    EXPECT_EQ(withList.rfind("<size=30px><alpha=#7F>Languages:</size> <size=36px><alpha=#E6>", 0), 0u) << withList;
}

TEST_F(UnlockAllTest, ACoinTapBuysTheTitleOnceAndCloses)
{
    r.currencies.amounts[CurrencyType::Coins] = 40;
    // With no answer set the unlock stays pending, so the second tap arrives while the first is
    // still waiting.
    r.access.answer.reset();
    ASSERT_NE(Open(), nullptr);
    UnlockPopupRig::Tap(*popup->GetView().coinsButton);
    UnlockPopupRig::Tap(*popup->GetView().coinsButton);
    ASSERT_EQ(r.access.allUnlocks, std::vector<int>{5});
    // The first tap disabled the button, so the second reached neither the gate nor the unlock.
    ASSERT_EQ(r.currencies.gateCalls.size(), 1u);
    EXPECT_EQ(r.currencies.gateCalls[0].amount, 40);
    EXPECT_EQ(r.currencies.gateCalls[0].itemType, PurchasedItemType::FullToon);
    r.access.pending.at(0).TrySetResult(true);
    r.t.loop.RunFrames(2);
    EXPECT_FALSE(r.IsOpen<UnlockAllEpisodesPopup>());
}

TEST_F(UnlockAllTest, ARefusedOrFailedPurchaseLeavesThePopupUsable)
{
    // False stops at the gate with no unlock call; true reaches the unlock, which then answers
    // false. A new rig for each pass starts with empty records.
    for (const bool gatePasses : {false, true}) {
        UnlockPopupRig rig;
        rig.currencies.gateAnswer = gatePasses;
        rig.access.answer = false;
        auto* shown = rig.t.screens.CreateScreen<UnlockAllEpisodesPopup>();
        ASSERT_NE(shown, nullptr);
        shown->Init(UnlockPopupRig::Episode()->toon, {"en"}, UnlockPopupRig::Access());
        rig.Settle();
        UnlockPopupRig::Tap(*shown->GetView().coinsButton);
        rig.t.loop.RunFrames(2);
        EXPECT_EQ(rig.access.allUnlocks.size(), gatePasses ? 1u : 0u);
        EXPECT_TRUE(rig.IsOpen<UnlockAllEpisodesPopup>());
        EXPECT_TRUE(shown->GetView().coinsButton->Interactable());
    }
}

} // namespace
} // namespace Orvane::Commerce::Testing
