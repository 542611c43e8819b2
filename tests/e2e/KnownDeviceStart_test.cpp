#include "tests/e2e/AppStart_testsupport.h"
#include "tests/e2e/BackEnd_testsupport.h"

#include "platform/device/TempFolder_testsupport.h"
#include "src/backend/client/NetworkException.h"
#include "src/backend/identity/AuthService.h"
#include "src/engagement/GdprController.h"
#include "src/screens/EarlyScreenManager.h"
#include "src/screens/UniversalPopup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace Orvane::E2e {
namespace {

constexpr const char* CreateGhostPath = "/api/v2/account/mobile/create-ghost";
constexpr const char* ConsentPath = "/api/v2/legal-documents/consent";

// Far above any wait of these tests: a start that ends did so on its own, not by the time-out.
constexpr ManagersContainerCreator::Settings NoTimeout{3600.0};

// The same phone reinstalled: the back end already made a ghost account for its device id,
// while the app's own folders start empty.
class KnownDeviceStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<AppStart>(firstInstall.Path(), backEnd.Root(), NoTimeout);
        ASSERT_TRUE(app->WaitUntil([&] { return TermsPopup() != nullptr; }));
        TermsPopup()->PressButton(0);
        ASSERT_TRUE(app->WaitForStart());
        ASSERT_NE(app->Managers(), nullptr);
        firstUserId = app->Get<Login::AuthService>().Id().value_or("");
        ASSERT_FALSE(firstUserId.empty());
        app.reset();
        backEnd.ClearRequests();

        // Only the device's identity survives the reinstall.
        std::filesystem::create_directories(reinstall.Path() / "data");
        std::filesystem::copy_file(firstInstall.Path() / "data" / "device-id", reinstall.Path() / "data" / "device-id");
    }
    AppStart& Reinstall()
    {
        app = std::make_unique<AppStart>(reinstall.Path(), backEnd.Root(), NoTimeout);
        return *app;
    }
    UniversalPopup* StartPopup()
    {
        return dynamic_cast<UniversalPopup*>(app->Get<EarlyScreenManager>().GetTopScreen());
    }
    UniversalPopup* TermsPopup()
    {
        UniversalPopup* popup = StartPopup();
        return popup && popup->HeaderKey() == Analytics::GdprController::TitleKey ? popup : nullptr;
    }
    bool TermsAskedOrStartFinished()
    {
        return app->WaitUntil([&] { return TermsPopup() != nullptr || app->Driver().IsStartFinished(); });
    }

    BackEnd backEnd;
    Platform::Testing::TempFolder firstInstall;
    Platform::Testing::TempFolder reinstall;
    std::string firstUserId;
    std::unique_ptr<AppStart> app;
};

TEST_F(KnownDeviceStartTest, AReinstallAsksForTheTermsAndGetsItsGhostAccountBack)
{
    AppStart& a = Reinstall();
    ASSERT_TRUE(TermsAskedOrStartFinished());
    ASSERT_NE(TermsPopup(), nullptr) << "nothing stored: the terms are asked again";
    const nlohmann::json status = backEnd.RequestsTo("GET", ConsentPath);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].at("status").get<int>(), 200);
    EXPECT_FALSE(status[0].at("headers").contains("Authorization"));
    EXPECT_TRUE(backEnd.RequestsTo("POST", CreateGhostPath).empty());

    TermsPopup()->PressButton(0);
    ASSERT_TRUE(a.WaitForStart());
    ASSERT_NE(a.Managers(), nullptr);
    EXPECT_EQ(StartPopup(), nullptr);
    EXPECT_EQ(backEnd.RequestsTo("POST", CreateGhostPath).size(), 1u);
    EXPECT_EQ(a.Get<Login::AuthService>().Id(), firstUserId) << "the device's ghost account, not a new one";
    const nlohmann::json accepted = backEnd.RequestsTo("POST", ConsentPath);
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(accepted[0].at("status").get<int>(), 200);
    EXPECT_TRUE(accepted[0].at("headers").contains("Authorization"));
}

TEST_F(KnownDeviceStartTest, AnUnauthenticatedConsentStatusFailsTheStartAtOnceAndItsReloadRecovers)
{
    // A back end that refuses the consent status of a device it knows but that sends no token.
    backEnd.AddFault({{"path", ConsentPath}, {"status", 401}});
    AppStart& a = Reinstall();
    ASSERT_TRUE(TermsAskedOrStartFinished());
    ASSERT_TRUE(a.Driver().IsStartFinished()) << "the start must not wait for a call that never ends";
    EXPECT_EQ(a.Managers(), nullptr);
    auto& gdpr = a.Get<Analytics::GdprController>();
    ASSERT_TRUE(gdpr.InitializationTask().IsFaulted());
    try {
        std::rethrow_exception(gdpr.InitializationTask().Exception());
    } catch (const Network::NetworkException& e) {
        EXPECT_EQ(e.statusCode, 401);
    } catch (...) {
        ADD_FAILURE() << "the consent step fails with the answer's status";
    }
    EXPECT_TRUE(gdpr.GdprApplyTask().IsCompleted()) << "the credentials service is not left waiting";
    UniversalPopup* failure = StartPopup();
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->AnalyticsScreenId(), "error_popup");

    backEnd.ClearFaults();
    failure->PressButton(0);
    ASSERT_TRUE(a.WaitUntil([&] { return a.SceneLoads() == 2; }));
    // The failed step still let the credentials service fetch the device's account, which
    // accepted the terms on the first install: the reload asks nothing and starts.
    ASSERT_TRUE(TermsAskedOrStartFinished());
    EXPECT_EQ(TermsPopup(), nullptr);
    ASSERT_TRUE(a.WaitForStart());
    EXPECT_NE(a.Managers(), nullptr);
    EXPECT_EQ(a.Get<Login::AuthService>().Id(), firstUserId);
    const nlohmann::json status = backEnd.RequestsTo("GET", ConsentPath);
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back().at("status").get<int>(), 200);
}

} // namespace
} // namespace Orvane::E2e
