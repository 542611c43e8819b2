/*
 * Checks a store row's numbers, loading, badges and purchases against a scripted bank. The first
 * tests call the number helpers directly. The fixture tests create a row through Item, let
 * BecomeReady end the bank's wait, and then read the row's elements. What was bought is found in
 * `purchases`, and what was reported in `journal`.
 */
#include "src/commerce/store/StoreItem.h"

#include "platform/scene/Scene.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/commerce/store/CurrencyItem.h"
#include "src/commerce/store/StoreBadgesManager.h"
#include "src/commerce/store/StoreBank_testsupport.h"
#include "src/commerce/store/StoreItemAmounts.h"
#include "src/commerce/store/StoreItemBadge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Orvane::Commerce {
namespace {

TEST(StoreItemAmounts, TheDiscountBoxShowsTheFakeAmountOrThePriceBeforeTheDiscount)
{
    struct Case {
        int coins;
        float discount;
        int fakeDiscountAmount;
        int shown;
    };
    // Amounts round up: 99 coins at 33.3 make about 66.03 and show 67, and 1 coin at 50 makes 0.5
    // and shows 1. From a discount of 100 on the factor stays at 0.00999999, so 500 coins make
    // just under 5 and show 5.
    const Case cases[] = {
        {120, 20, 0, 96},   {150, 10, 150, 150}, {500, 100, 0, 5}, {500, 150, 0, 5},
        {99, 33.3f, 0, 67}, {1, 50, 0, 1},       {0, 20, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoreItemAmounts::DiscountBoxAmount(c.coins, c.discount, c.fakeDiscountAmount), c.shown)
            << c.coins << " coins, discount " << c.discount << ", fake " << c.fakeDiscountAmount;
    EXPECT_EQ(StoreItemAmounts::BadgeDiscount(12.7f), 12);
    EXPECT_EQ(StoreItemAmounts::BadgeDiscount(0), 0);
}

// 999 is the last value without a separator and 1000 the first with one. The negative case checks
// that the minus sign is not counted as a digit when grouping.
TEST(CurrencyItem, ThousandsSeparators)
{
    EXPECT_EQ(CurrencyItem::WithThousandsSeparators(0), "0");
    EXPECT_EQ(CurrencyItem::WithThousandsSeparators(999), "999");
    EXPECT_EQ(CurrencyItem::WithThousandsSeparators(1000), "1,000");
    EXPECT_EQ(CurrencyItem::WithThousandsSeparators(-1234567), "-1,234,567");
}

// "sale" is listed twice with different types and colours, so a test can tell which record was
// used. "odd" has two strings that are not colours, to bring out the fallbacks.
std::shared_ptr<Store::StoreBadgesSettings> Badges()
{
    auto settings = std::make_shared<Store::StoreBadgesSettings>();
    settings->badges = {{"sale", Store::StoreBadgeType::Sale, "badge_discount", "#1A1A1A", "#FFD23F"},
                        {"odd", Store::StoreBadgeType::Common, "badge_popular", "violet-ish", "#GGG"},
                        {"sale", Store::StoreBadgeType::Common, "badge_popular", "#000000", "#000000"}};
    return settings;
}

// A store over a scripted bank, in a scene of its own.
class StoreItemTest : public Testing::ScriptedStoreFixture {
protected:
    StoreItemTest() : ScriptedStoreFixture("coins.120", "$1.99", 120)
    {
        StoreItem::RegisterTemplates(Platform::TemplateRegistry::Shared());
        // `badges` is a member, so it already exists when this body runs. The base class has bound
        // bank, analytics and login by now, and Build comes after the last binding.
        services.Bind<StoreBadgesManager>().FromInstance(badges);
        services.Build();
    }

    StoreItem& Item(const Store::StoreData& data)
    {
        // Passing `services` lets the new row be injected before SetUp, which needs the bank.
        auto* item = Platform::TemplateRegistry::Shared().Instantiate<StoreItem>(
            StoreItem::TemplatePath, &scene.CreateNode("Shop"), true, &services);
        item->SetUp(data, "shop_screen");
        return *item;
    }
    // The sku is that of the fixture's one product, so the bank finds it. Both text keys are
    // empty, so SetUp leaves title and description alone.
    static Store::StoreData Pack(float discount, int fake, std::string badge)
    {
        return Store::StoreData{"pack", "coins.120", discount, fake, std::move(badge), "", ""};
    }

    // `loop` and `services` belong to the base class, so they are built before these two members
    // and destroyed after them.
    Platform::Scene scene{loop};
    StoreBadgesManager badges{Badges(), services};
};

TEST_F(StoreItemTest, LoadsUntilTheBankIsReadyThenShowsPriceCoinsDiscountAndBadge)
{
    StoreItem& item = Item(Pack(20, 0, "sale"));
    const StoreItem::Elements& v = item.GetElements();
    EXPECT_TRUE(v.loadingGroup->GetNode().ActiveSelf());
    EXPECT_EQ(v.priceText->GetText(), "");
    EXPECT_FALSE(v.discountBox->ActiveSelf());
    // A tap before the bank is ready does nothing.
    item.ButtonClicked();
    EXPECT_TRUE(purchases.empty());
    EXPECT_TRUE(journal.empty());

    // Completes the wait and runs two frames, which gives the row's pending request the chance to
    // resume and fill it.
    BecomeReady();
    EXPECT_FALSE(v.loadingGroup->GetNode().ActiveSelf());
    EXPECT_EQ(v.priceText->GetText(), "$1.99");
    EXPECT_EQ(v.coinsView->ValueText()->GetText(), "120");
    ASSERT_TRUE(v.discountBox->ActiveSelf());
    // 120 coins at a discount of 20, with no fake amount.
    EXPECT_EQ(v.discountText->GetText(), "96");
    ASSERT_TRUE(v.badgesContainer->ActiveSelf());
    ASSERT_EQ(v.badgesContainer->ChildCount(), 1u);
    auto* badge = v.badgesContainer->GetChild(0)->GetComponent<StoreItemBadge>();
    ASSERT_NE(badge, nullptr);
    // The first badge of the id wins, with its colours.
    EXPECT_EQ(badge->BadgeImage()->GetColor(), Platform::Color(1, 210.0f / 255, 63.0f / 255, 1));
}

TEST_F(StoreItemTest, NoDiscountHidesTheBoxAndAnUnknownProductKeepsLoading)
{
    // The fake amount of 150 is there to show that it does not open the box when the discount is
    // 0.
    StoreItem& plain = Item(Pack(0, 150, ""));
    Store::StoreData missing = Pack(20, 0, "sale");
    // The scripted bank returns false for this sku, so ProductData gives a null product and the
    // request stops before ShowProduct.
    missing.sku = "coins.none";
    StoreItem& unknown = Item(missing);
    BecomeReady();
    EXPECT_FALSE(plain.GetElements().discountBox->ActiveSelf());
    EXPECT_FALSE(plain.GetElements().badgesContainer->ActiveSelf());
    EXPECT_TRUE(unknown.GetElements().loadingGroup->GetNode().ActiveSelf());
    EXPECT_EQ(unknown.GetElements().priceText->GetText(), "");
}

TEST_F(StoreItemTest, ASignedOutReaderWhoMustSignInGetsThePromptAndNoPurchase)
{
    // Both flags matter: the store asks for a login, and the reader is signed out. Setting
    // signedIn further down is enough to let the next tap through.
    login.signedIn = false;
    login.storeLoginRequired = true;
    StoreItem& item = Item(Pack(0, 0, ""));
    BecomeReady();
    item.ButtonClicked();
    EXPECT_EQ(login.prompts.size(), 1u);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(purchases.empty());

    login.signedIn = true;
    // The same row is tapped again, which shows that the earlier prompt neither bought anything
    // nor blocked a later purchase.
    item.ButtonClicked();
    ASSERT_EQ(journal.size(), 1u);
    // rfind with position 0 can only match at the start, so this checks the beginning of the entry
    // and leaves the revenue that follows open.
    EXPECT_EQ(journal[0].rfind("purchase_initiated sku=coins.120 screen_id=shop_screen", 0), 0u) << journal[0];
    EXPECT_EQ(purchases, std::vector<std::string>{"coins.120"});
}

TEST_F(StoreItemTest, BadgesNeedAKnownIdAndATemplateAndFallBackToWhiteAndRed)
{
    Platform::Node& parent = scene.CreateNode("Badges");
    StoreBadgesTemplatesSettings onlyCommon{
        {{Store::StoreBadgeType::Common, std::string(StoreItemBadge::CommonTemplatePath)}}};
    EXPECT_FALSE(badges.TryCreateBadge("", parent, StoreBadgesTemplatesSettings::Default()));
    EXPECT_FALSE(badges.TryCreateBadge("unknown", parent, StoreBadgesTemplatesSettings::Default()));
    // The first "sale" record has type Sale, which onlyCommon lacks. The later "sale" record is
    // Common and would fit, so a false result shows that the search stops at the first match.
    EXPECT_FALSE(badges.TryCreateBadge("sale", parent, onlyCommon));
    EXPECT_EQ(parent.ChildCount(), 0u);
    // A reference cannot bind to nullptr, so this picks the constructor that takes the settings
    // record and leaves the manager without one.
    StoreBadgesManager none{nullptr, services};
    EXPECT_FALSE(none.TryCreateBadge("sale", parent, StoreBadgesTemplatesSettings::Default()));

    ASSERT_TRUE(badges.TryCreateBadge("odd", parent, onlyCommon));
    auto* badge = parent.GetChild(0)->GetComponent<StoreItemBadge>();
    // Neither "violet-ish" nor "#GGG" is a colour, so the label falls back to white and the
    // background to red.
    EXPECT_EQ(badge->LabelText()->GetColor(), Platform::Color(1, 1, 1, 1));
    EXPECT_EQ(badge->BadgeImage()->GetColor(), Platform::Color(1, 0, 0, 1));
}

} // namespace
} // namespace Orvane::Commerce
