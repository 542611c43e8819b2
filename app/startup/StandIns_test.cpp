#include "app/startup/StandIns.h"

#include "src/backend/client/FakeLocalizationManager_testsupport.h"
#include "src/core/json/JsonMapper.h"
#include "src/core/localization/LocalizationExtension.h"
#include "src/screens/PopupPicture_testsupport.h"
#include "src/screens/ScreenStackFixture_testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::Startup {
namespace {

using Commerce::CurrencyType;
using Protocol::AccessType;

std::shared_ptr<LoginConfiguration> LoginRecord(const std::string& json)
{
    auto record = std::make_shared<LoginConfiguration>();
    Json::JsonMapper::Populate(json, *record);
    return record;
}

// Signed out, each rule answers with its own flag of the login configuration.
TEST(SignedOutLoginController, TheLoginConfigurationDecidesWhatWantsSignIn)
{
    struct Case {
        const char* json;
        bool coins, dailyPass, adPass, shop;
    };
    const std::vector<Case> cases = {
        {"{}", false, false, false, false},
        {R"({"isCoinsUnlockLoginRequired": true})", true, false, false, false},
        {R"({"isDailyPassUnlockLoginRequired": true})", false, true, false, false},
        {R"({"isAdPassUnlockLoginRequired": true})", false, false, true, false},
        {R"({"isShopPurchaseLoginRequired": true})", false, false, false, true},
        {R"({"isCoinsUnlockLoginRequired": true, "isDailyPassUnlockLoginRequired": true,
             "isAdPassUnlockLoginRequired": true, "isShopPurchaseLoginRequired": true})",
         true, true, true, true},
    };
    Testing::ScreenStackFixture t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const SignedOutLoginController login(LoginRecord(c.json), t.screens);
        EXPECT_EQ(login.IsContentUnlockLoginNeed(AccessType::Coins), c.coins);
        EXPECT_EQ(login.IsContentUnlockLoginNeed(AccessType::DailyPass), c.dailyPass);
        EXPECT_EQ(login.IsContentUnlockLoginNeed(AccessType::AddPass), c.adPass);
        EXPECT_EQ(login.IsCurrencySpendLoginNeed(CurrencyType::Coins), c.coins);
        EXPECT_EQ(login.IsCurrencySpendLoginNeed(CurrencyType::AdPass), c.adPass);
        EXPECT_EQ(login.IsStorePurchaseLoginNeed(), c.shop);
        // A kind the configuration does not know always wants sign-in.
        EXPECT_TRUE(login.IsContentUnlockLoginNeed(static_cast<AccessType>(3)));
        EXPECT_TRUE(login.IsCurrencySpendLoginNeed(static_cast<CurrencyType>(2)));
    }
    // No record: nothing wants sign-in.
    const SignedOutLoginController login(nullptr, t.screens);
    EXPECT_FALSE(login.IsContentUnlockLoginNeed(AccessType::Coins));
    EXPECT_FALSE(login.IsStorePurchaseLoginNeed());
}

TEST(SignedOutLoginController, TheSignInPromptOnlyCloses)
{
    Orvane::Testing::FakeLocalizationManager texts;
    Localization::LocalizationExtension::SetLocalizationManager(&texts);
    {
        Testing::ScreenStackFixture t;
        UniversalPopup::RegisterTemplate(t.templates);
        SignedOutLoginController login(LoginRecord("{}"), t.screens);
        bool signedIn = false;
        login.ShowLogInPopup([&] { signedIn = true; }, "profile_screen", "");
        auto* popup = dynamic_cast<UniversalPopup*>(t.screens.GetTopScreen());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->Images(), std::vector<UniversalPopupImageType>{UniversalPopupImageType::Warning});
        EXPECT_EQ(popup->HeaderKey(), "sign_in_btn");
        EXPECT_EQ(popup->BodyKey(), "sign_in_desc");
        EXPECT_TRUE(popup->IsCloseButtonActive());
        EXPECT_EQ(t.journal, Testing::Journal{"screen_open screen_id=sign_in_popup"});
        ASSERT_EQ(popup->Buttons().size(), 1U);
        EXPECT_EQ(popup->Buttons()[0].localizationKey, "proceed_btn");
        popup->PressButton(0);
        t.loop.Advance(1000);
        t.loop.RunFrames(2);
        EXPECT_EQ(t.screens.GetTopScreen(), nullptr);
        EXPECT_FALSE(signedIn);
    }
    Localization::LocalizationExtension::SetLocalizationManager(nullptr);
}

TEST(SignedOutLoginController, SignInPromptPicture)
{
    Testing::PopupPicture picture;
    SignedOutLoginController login(LoginRecord("{}"), picture.t.screens);
    login.ShowLogInPopup(nullptr, "profile_screen", "");
    picture.ExpectPicture("app/startup", "SignInPromptPicture");
}

TEST(NoVideoAdManager, ThePlacementsAreTheConfiguredOnesReadyWhenEnabledWithoutAVideo)
{
    PlacementsConfig config;
    Json::JsonMapper::Populate(R"({"placements": [{"id": "AdPass1", "sku": "ad.pass", "dailyViewLimit": 5},
                                                  {"id": "Off", "dailyViewLimit": 0},
                                                  {"id": "Always", "dailyViewLimit": -1}]})",
                               config);
    NoVideoAdManager ads(&config);
    struct Case {
        const char* id;
        bool ready;
    };
    for (const Case c : {Case{"AdPass1", true}, Case{"Off", false}, Case{"Always", true}}) {
        SCOPED_TRACE(c.id);
        const Engagement::Placement* placement = ads.GetPlacement(c.id);
        ASSERT_NE(placement, nullptr);
        EXPECT_EQ(placement->Config().id, c.id);
        EXPECT_EQ(placement->IsReady(), c.ready);
        EXPECT_FALSE(ads.IsRewardedVideoAvailable(c.id));
    }
    EXPECT_EQ(ads.GetPlacement("AdPass1")->Config().sku, "ad.pass");
    EXPECT_EQ(ads.GetPlacement("FreeCoins1"), nullptr);
    std::vector<Engagement::AdResult> results;
    ads.ShowRewardedVideo(*ads.GetPlacement("AdPass1"), [&](Engagement::AdResult r) { results.push_back(r); });
    EXPECT_EQ(results, std::vector<Engagement::AdResult>{Engagement::AdResult::Fail});
    EXPECT_EQ(NoVideoAdManager(nullptr).GetPlacement("AdPass1"), nullptr);
}

TEST(NoSubscriptionManager, HoldsNoSubscription)
{
    NoSubscriptionManager subscriptions;
    ASSERT_NE(subscriptions.GetActiveSubscriptions(), nullptr);
    EXPECT_TRUE(subscriptions.GetActiveSubscriptions()->empty());
    EXPECT_FALSE(subscriptions.HasSubscriptionByType(Commerce::ISubscriptionManager::PremiumType));
    EXPECT_FALSE(subscriptions.HasSubscriptionBySku("premium.monthly"));
}

} // namespace
} // namespace Orvane::Startup
