#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/di/Container.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/sdk/LocalAttribution.h"
#include "platform/sdk/LocalConsentManagement.h"
#include "src/engagement/AppsFlyerManager.h"
#include "src/engagement/AttController.h"
#include "src/engagement/CmpManager.h"
#include "src/engagement/GdprController.h"
#include "src/screens/EarlyScreenManager.h"
#include "src/screens/ScreenFactory.h"
#include "src/screens/ScreenShowRulesRegistry.h"
#include "src/screens/ScreensRegistry.h"
#include "src/screens/ScreensRegistryManager.h"
#include "src/screens/UILayers.h"
#include "src/screens/UniversalPopup.h"

#include <gtest/gtest.h>

namespace Orvane::E2e {
namespace {

constexpr const char* CreateGhostPath = "/api/v2/account/mobile/create-ghost";
constexpr const char* ConsentPath = "/api/v2/legal-documents/consent";

Platform::Task<> Forward(Platform::Task<> from, Platform::TaskCompletionSource<> to)
{
    co_await from;
    to.TrySetResult();
}

// The consent chain of one start, on the app's early stack, over an AppRun: its credentials
// service waits for the real legal-consent step instead of the test's consent double.
struct ConsentChain {
    explicit ConsentChain(AppRun& app, Platform::Sdk::LocalConsentManagementOptions cmpOptions)
        : run(app), cmpSdk(app.preferenceStore, std::move(cmpOptions))
    {
        container.Bind<Analytics::IAnalyticsController>().FromInstance(app.analytics);
        container.Build();
        UniversalPopup::RegisterTemplate(templates);
        gdpr.SetAuthService(app.auth);
        forward = Forward(gdpr.GdprApplyTask(), app.consent.applied);
    }

    void Start()
    {
        const Platform::CancellationToken token = cancellation.Token();
        gdprStart = gdpr.StartInitializationAsync(token);
        attStart = att.StartInitializationAsync(token);
        cmpStart = cmp.StartInitializationAsync(token);
        attributionStart = attribution.StartInitializationAsync(token);
    }
    bool Finished() const
    {
        return gdprStart.IsCompleted() && attStart.IsCompleted() && cmpStart.IsCompleted() &&
               attributionStart.IsCompleted() && cmp.IsInitializationCompleted();
    }
    UniversalPopup* Popup() const { return dynamic_cast<UniversalPopup*>(earlyScreens.GetTopScreen()); }

    AppRun& run;
    Platform::Scene scene{run.loop};
    Platform::TemplateRegistry templates;
    Platform::Container container;
    UILayers& layers = UILayers::CreateUnder(scene.CreateNode("UI"));
    EarlyScreensRegistry earlyRegistry;
    EarlyScreensRegistryManager earlyRegistryManager{earlyRegistry};
    ScreenShowRulesRegistry rules;
    ScreenFactoryEarlyInitialization earlyFactory{container, templates};
    EarlyScreenManager earlyScreens{layers, earlyFactory, earlyRegistryManager, rules};

    Platform::Sdk::LocalConsentManagement cmpSdk;
    // Fetches its conversion data from the development back end.
    Platform::Sdk::LocalAttribution attributionSdk{
        run.folders.PersistentDataPath() / "sdk" / "attribution-chain.jsonl",
        Platform::Sdk::LocalAttributionOptions{{}, run.endpoints.ApiUrl() + "/config/attribution-conversion.json"},
        &run.http};
    Analytics::GdprController gdpr{earlyScreens, run.client, run.device};
    Analytics::AttController att{gdpr};
    Analytics::CmpManager cmp{Analytics::CmpManager::Dependencies{att, run.analytics, gdpr, cmpSdk}};
    Analytics::AppsFlyerManager attribution{
        Analytics::AppsFlyerManager::Dependencies{run.appSettings, cmp, gdpr, attributionSdk}};

    Platform::CancellationTokenSource cancellation;
    Platform::Task<> forward, gdprStart, attStart, cmpStart, attributionStart;
};

class ConsentChainTest : public E2eTest {
protected:
    ConsentChainTest() { Analytics::AppsFlyerManager::ResetProcessStateForTests(); }
    ~ConsentChainTest() override { Analytics::AppsFlyerManager::ResetProcessStateForTests(); }
};

TEST_F(ConsentChainTest, AFreshInstallAsksForTheTermsAndCreatesItsAccountOnlyAfterYes)
{
    backEnd.SetAttributionConversion(
        {{"af_status", "Non-organic"}, {"deep_link_value", "toon/17"}, {"is_first_launch", true}});
    AppRun& app = Start();
    Platform::Sdk::LocalConsentManagementOptions consentForm;
    consentForm.status = Platform::Sdk::ConsentInformationStatus::Required;
    consentForm.purposeConsents = "1";
    auto chain = std::make_unique<ConsentChain>(app, consentForm);
    chain->Start();
    app.StartIdentity();
    ASSERT_TRUE(app.WaitUntil([&] { return chain->Popup() != nullptr; }));
    Barrier();
    // The status was asked without an account; nothing else was sent before the answer.
    EXPECT_EQ(backEnd.RequestsTo("GET", ConsentPath).size(), 1u);
    EXPECT_TRUE(backEnd.RequestsTo("POST", CreateGhostPath).empty());
    EXPECT_TRUE(backEnd.RequestsTo("POST", ConsentPath).empty());
    EXPECT_FALSE(chain->gdpr.IsGdprApplied());
    EXPECT_EQ(chain->cmpSdk.UpdateRequests(), 0);

    UniversalPopup* popup = chain->Popup();
    ASSERT_EQ(popup->Buttons().size(), 1u);
    EXPECT_EQ(popup->Buttons()[0].localizationKey, "yes_btn");
    popup->PressButton(0);
    ASSERT_TRUE(app.WaitUntil([&] { return chain->Finished(); }));
    ASSERT_TRUE(app.WaitForIdentity());
    EXPECT_TRUE(chain->gdprStart.IsCompletedSuccessfully());
    EXPECT_TRUE(app.authStart.IsCompletedSuccessfully());
    if (auto token = app.auth.Token())
        Secret(*token);

    const nlohmann::json ghosts = backEnd.RequestsTo("POST", CreateGhostPath);
    const nlohmann::json consents = backEnd.RequestsTo("POST", ConsentPath);
    ASSERT_EQ(ghosts.size(), 1u);
    ASSERT_EQ(consents.size(), 1u);
    // The consent is the new account's: sent after the creation, with its token, without a body.
    EXPECT_LT(ghosts[0]["sequence"].get<std::int64_t>(), consents[0]["sequence"].get<std::int64_t>());
    EXPECT_EQ(Header(consents[0], "Authorization"), "Bearer " + *app.auth.Token());
    EXPECT_EQ(consents[0]["body"], "");
    EXPECT_EQ(consents[0]["query"], "");
    EXPECT_FALSE(backEnd.GetJson("/api/v2/legal-documents/consent", *app.auth.Token())["should_show_consent_screen"]
                     .get<bool>());

    // The consent form followed: its flags reached the app-services analytics and the attribution SDK.
    EXPECT_EQ(chain->cmpSdk.ConsentFormsShown(), 1);
    using Platform::Sdk::ConsentStatus;
    using Platform::Sdk::ConsentType;
    auto& appAnalytics = app.appServices.LocalAnalyticsService();
    EXPECT_EQ(appAnalytics.GetConsent(ConsentType::AdPersonalization), ConsentStatus::Denied);
    EXPECT_EQ(appAnalytics.GetConsent(ConsentType::AnalyticsStorage), ConsentStatus::Granted);
    EXPECT_EQ(appAnalytics.GetConsent(ConsentType::AdStorage), ConsentStatus::Granted);
    EXPECT_EQ(appAnalytics.GetConsent(ConsentType::AdUserData), ConsentStatus::Denied);
    const std::vector<nlohmann::json> sdkConsent = chain->attributionSdk.SdkCallsNamed("set_consent_data");
    ASSERT_EQ(sdkConsent.size(), 1u);
    EXPECT_EQ(sdkConsent[0]["is_user_subject_to_gdpr"], true);
    EXPECT_EQ(sdkConsent[0]["has_consent_for_ads_personalization"], false);
    EXPECT_EQ(chain->attributionSdk.SdkCallsNamed("start_sdk").size(), 1u);
    ASSERT_TRUE(app.WaitUntil([&] { return chain->attribution.ConversionData() != nullptr; }));
    EXPECT_EQ(chain->attribution.ConversionData()->at("deep_link_value").ToText(), "toon/17");
}

TEST_F(ConsentChainTest, ALaterStartWithTheTermsAcceptedShowsNoPopupAndCreatesNothing)
{
    StartSignedIn();
    ASSERT_TRUE(run->auth.Token().has_value());
    backEnd.PostJson("/api/v2/legal-documents/consent", *run->auth.Token());

    AppRun& app = Start();
    auto chain = std::make_unique<ConsentChain>(app, Platform::Sdk::LocalConsentManagementOptions{});
    backEnd.ClearRequests();
    app.StartIdentity();
    chain->Start();
    ASSERT_TRUE(app.WaitUntil([&] { return chain->Finished(); }));
    EXPECT_TRUE(chain->gdprStart.IsCompletedSuccessfully());
    EXPECT_EQ(chain->Popup(), nullptr);
    EXPECT_EQ(backEnd.RequestsTo("GET", ConsentPath).size(), 1u);
    EXPECT_TRUE(backEnd.RequestsTo("POST", CreateGhostPath).empty());
    EXPECT_TRUE(backEnd.RequestsTo("POST", ConsentPath).empty());
    // Outside the consent regions: no form, the default consent.
    EXPECT_EQ(chain->cmpSdk.ConsentFormsShown(), 0);
    EXPECT_EQ(chain->cmp.IsUserSubjectToCmp(), std::optional<bool>(false));
}

} // namespace
} // namespace Orvane::E2e
