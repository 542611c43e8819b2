/*
 * Runs whole app starts against a test back end and checks the consent chain: terms popup, account
 * creation, consent form, then the flags passed on to analytics and attribution. The tests prepare
 * the environment or the server state, start the app, wait for popups or start tasks, and then
 * check recorded requests, SDK calls, task results or the log. Consent SDK settings have to be in
 * the environment before Start receives it. The cases are a fresh install, a later start with the
 * terms accepted, and a form left open.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/sdk/LocalAppServices.h"
#include "platform/sdk/LocalAttribution.h"
#include "platform/sdk/LocalConsentManagement.h"
#include "src/engagement/AppsFlyerManager.h"
#include "src/engagement/AttController.h"
#include "src/engagement/CmpManager.h"
#include "src/engagement/GdprController.h"
#include "src/screens/UniversalPopup.h"

#include <gtest/gtest.h>

namespace Orvane::E2e {
namespace {

constexpr const char* CreateGhostPath = "/api/v2/account/mobile/create-ghost";
// One path serves both the status question (GET) and the acceptance (POST), so the tests tell them
// apart by method.
constexpr const char* ConsentPath = "/api/v2/legal-documents/consent";

// The consent chain of the start: the terms step, the tracking and consent-form steps and the
// attribution wrapper; the start services the driver waits for.
bool ChainFinished(AppStart& app)
{
    // Waits for completion only, which a failed task also reaches, so the tests assert
    // IsCompletedSuccessfully separately. CmpManager has to report its own initialization as well
    // as a completed task.
    return app.StartTaskOf<Analytics::GdprController>().IsCompleted() &&
           app.StartTaskOf<Analytics::AttController>().IsCompleted() &&
           app.StartTaskOf<Analytics::CmpManager>().IsCompleted() &&
           app.StartTaskOf<Analytics::AppsFlyerManager>().IsCompleted() &&
           app.Get<Analytics::CmpManager>().IsInitializationCompleted();
}

class ConsentChainTest : public E2eTest {
protected:
    // The attribution state is per process and outlives one app, so it is cleared on both sides:
    // before a test for what ran earlier, after it for what runs next.
    ConsentChainTest() { Analytics::AppsFlyerManager::ResetProcessStateForTests(); }
    ~ConsentChainTest() override { Analytics::AppsFlyerManager::ResetProcessStateForTests(); }
};

TEST_F(ConsentChainTest, AFreshInstallAsksForTheTermsAndCreatesItsAccountOnlyAfterYes)
{
    backEnd.SetAttributionConversion(
        {{"af_status", "Non-organic"}, {"deep_link_value", "toon/17"}, {"is_first_launch", true}});
    Startup::AppEnvironment environment = AppStart::Environment(dataDir.Path(), backEnd.Root());
    environment.consentSdk.status = Platform::Sdk::ConsentInformationStatus::Required;
    // This string leads to the split result checked at the end: the two storage consents granted,
    // personalization and user data denied.
    environment.consentSdk.purposeConsents = "1";
    AppStart& app = Start(environment);
    auto& cmpSdk = app.Project().Resolve<Platform::Sdk::LocalConsentManagement>();
    auto& attributionSdk = app.Project().Resolve<Platform::Sdk::LocalAttribution>();
    auto& gdpr = app.Get<Analytics::GdprController>();
    ASSERT_TRUE(app.WaitUntil([&] { return app.TermsPopup() != nullptr; }));
    Barrier();
    // The status was asked without an account; nothing else was sent before the answer.
    EXPECT_EQ(backEnd.RequestsTo("GET", ConsentPath).size(), 1u);
    EXPECT_TRUE(backEnd.RequestsTo("POST", CreateGhostPath).empty());
    EXPECT_TRUE(backEnd.RequestsTo("POST", ConsentPath).empty());
    EXPECT_FALSE(gdpr.IsGdprApplied());
    EXPECT_EQ(cmpSdk.UpdateRequests(), 0);

    UniversalPopup* popup = app.TermsPopup();
    // Has to stop the test on failure, because the next line indexes the first button.
    ASSERT_EQ(popup->Buttons().size(), 1u);
    EXPECT_EQ(popup->Buttons()[0].localizationKey, "yes_btn");
    ASSERT_TRUE(app.AcceptTerms());
    ASSERT_TRUE(app.WaitUntil([&] { return ChainFinished(app); }));
    ASSERT_TRUE(app.WaitForStart());
    EXPECT_TRUE(app.StartTaskOf<Analytics::GdprController>().IsCompletedSuccessfully());
    EXPECT_TRUE(app.StartTaskOf<Login::AuthService>().IsCompletedSuccessfully());
    if (auto token = app.Auth().Token())
        Secret(*token);

    const nlohmann::json ghosts = backEnd.RequestsTo("POST", CreateGhostPath);
    const nlohmann::json consents = backEnd.RequestsTo("POST", ConsentPath);
    // The size checks guard the [0] accesses below and also prove that neither request was sent
    // twice.
    ASSERT_EQ(ghosts.size(), 1u);
    ASSERT_EQ(consents.size(), 1u);
    // The consent is the new account's: sent after the creation, with its token, without a body.
    EXPECT_LT(ghosts[0]["sequence"].get<std::int64_t>(), consents[0]["sequence"].get<std::int64_t>());
    EXPECT_EQ(Header(consents[0], "Authorization"), "Bearer " + *app.Auth().Token());
    EXPECT_EQ(consents[0]["body"], "");
    EXPECT_EQ(consents[0]["query"], "");
    // Asks the server itself, with the new account's token, whether the acceptance was stored.
    EXPECT_FALSE(backEnd.GetJson("/api/v2/legal-documents/consent", *app.Auth().Token())["should_show_consent_screen"]
                     .get<bool>());

    // The consent form followed: its flags reached the app-services analytics and the attribution SDK.
    EXPECT_EQ(cmpSdk.ConsentFormsShown(), 1);
    using Platform::Sdk::ConsentStatus;
    using Platform::Sdk::ConsentType;
    auto& appAnalytics = app.Project().Resolve<Platform::Sdk::LocalAppServices>().LocalAnalyticsService();
    EXPECT_EQ(appAnalytics.GetConsent(ConsentType::AdPersonalization), ConsentStatus::Denied);
    EXPECT_EQ(appAnalytics.GetConsent(ConsentType::AnalyticsStorage), ConsentStatus::Granted);
    EXPECT_EQ(appAnalytics.GetConsent(ConsentType::AdStorage), ConsentStatus::Granted);
    EXPECT_EQ(appAnalytics.GetConsent(ConsentType::AdUserData), ConsentStatus::Denied);
    const std::vector<nlohmann::json> sdkConsent = attributionSdk.SdkCallsNamed("set_consent_data");
    ASSERT_EQ(sdkConsent.size(), 1u);
    EXPECT_EQ(sdkConsent[0]["is_user_subject_to_gdpr"], true);
    // Agrees with the Denied personalization above: both SDKs must receive the same answer.
    EXPECT_EQ(sdkConsent[0]["has_consent_for_ads_personalization"], false);
    EXPECT_EQ(attributionSdk.SdkCallsNamed("start_sdk").size(), 1u);
    auto& attribution = app.Get<Analytics::AppsFlyerManager>();
    // Conversion data may arrive after the start has finished, and the pointer is null until then,
    // so the wait has to precede the dereference below.
    ASSERT_TRUE(app.WaitUntil([&] { return attribution.ConversionData() != nullptr; }));
    EXPECT_EQ(attribution.ConversionData()->at("deep_link_value").ToText(), "toon/17");
}

TEST_F(ConsentChainTest, ALaterStartWithTheTermsAcceptedShowsNoPopupAndCreatesNothing)
{
    StartSignedIn();
    ASSERT_TRUE(run->Auth().Token().has_value());
    // Accepts the terms directly on the server for the signed-in account, without going through a
    // popup.
    backEnd.PostJson("/api/v2/legal-documents/consent", *run->Auth().Token());
    // The first app is destroyed before the request log is cleared, so the counts below cover the
    // second start alone.
    run.reset();

    backEnd.ClearRequests();
    AppStart& app = Start();
    ASSERT_TRUE(app.WaitUntil([&] { return ChainFinished(app); }));
    EXPECT_TRUE(app.StartTaskOf<Analytics::GdprController>().IsCompletedSuccessfully());
    EXPECT_EQ(app.StartPopup(), nullptr);
    // The status is still asked once on a later start; it is the answer that keeps the popup away.
    EXPECT_EQ(backEnd.RequestsTo("GET", ConsentPath).size(), 1u);
    EXPECT_TRUE(backEnd.RequestsTo("POST", CreateGhostPath).empty());
    EXPECT_TRUE(backEnd.RequestsTo("POST", ConsentPath).empty());
    // Outside the consent regions: no form, the default consent.
    EXPECT_EQ(app.Project().Resolve<Platform::Sdk::LocalConsentManagement>().ConsentFormsShown(), 0);
    // Compares with a filled optional: an empty one, meaning no decision yet, would fail here.
    EXPECT_EQ(app.Get<Analytics::CmpManager>().IsUserSubjectToCmp(), std::optional<bool>(false));
}

TEST_F(ConsentChainTest, TheConsentFormMayStayOpenForMinutesWithoutFailingTheStart)
{
    Startup::AppEnvironment environment = AppStart::Environment(dataDir.Path(), backEnd.Root());
    environment.consentSdk.status = Platform::Sdk::ConsentInformationStatus::Required;
    // Keeps the form open until AnswerOpenForms is called, which lets the test hold the start in
    // the middle of the chain.
    environment.consentSdk.answerFormsAtOnce = false;
    AppStart& app = Start(environment);
    auto& cmpSdk = app.Project().Resolve<Platform::Sdk::LocalConsentManagement>();
    ASSERT_TRUE(app.WaitUntil([&] { return app.TermsPopup() != nullptr; }));
    ASSERT_TRUE(app.AcceptTerms());
    ASSERT_TRUE(app.WaitUntil([&] { return cmpSdk.ConsentFormsShown() == 1; }));
    // Five steps of 60000 ms move the app's loop 300000 ms ahead, so a time limit of up to five
    // minutes on that loop would have run out while the form is open.
    for (int minute = 0; minute < 5; ++minute)
        app.loop.Advance(60000.0);
    EXPECT_FALSE(app.Get<Analytics::CmpManager>().IsInitializationCompleted());
    EXPECT_TRUE(log.EntriesWith("did not finish").empty());

    // The start can complete only after this answer; the log is then checked again to cover the
    // remaining steps too.
    cmpSdk.AnswerOpenForms();
    ASSERT_TRUE(app.WaitForStart());
    if (auto token = app.Auth().Token())
        Secret(*token);
    EXPECT_TRUE(log.EntriesWith("did not finish").empty());
    EXPECT_TRUE(app.StartTaskOf<Analytics::AppsFlyerManager>().IsCompletedSuccessfully());
    EXPECT_TRUE(app.WaitUntil([&] { return Startup::IsFirstScreenShown(&app.Early()); }));
}

} // namespace
} // namespace Orvane::E2e
