#include "tests/e2e/AppStart_testsupport.h"
#include "tests/e2e/BackEnd_testsupport.h"

#include "platform/device/TempFolder_testsupport.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/requests/ClientRequest.h"
#include "src/core/storage/AppPreferences.h"
#include "src/engagement/GdprController.h"
#include "src/screens/EarlyScreenManager.h"
#include "src/screens/IMainScreen.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UniversalPopup.h"
#include "src/screens/launch/DeepLinkToonLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Orvane::E2e {
namespace {

constexpr const char* ProcessedKey = "IsDeferredDeepLinkAlreadyProcessed";

// The app started through its phase tables with a deep link to a comic of the back end. The
// attribution SDK starts once per process and keeps its first conversion data, as on a phone,
// so each test needs a process of its own (as ctest runs them).
class DeepLinkStartTest : public ::testing::Test {
protected:
    std::string ComicSemanticId()
    {
        const nlohmann::json page = backEnd.GetJson("/api/v2/toons/toons?filter[type]=comic&per_page=1");
        return page["data"][0]["semantic_id"].get<std::string>();
    }
    static std::string LinkJson(const std::string& semanticId)
    {
        return nlohmann::json{{"categoryType", "AppContent"}, {"payload", semanticId}}.dump();
    }
    // Runs the start to its end, accepting the terms as a user on a fresh install does.
    bool FinishStart()
    {
        for (int asked = 0; asked < 3; ++asked) {
            auto terms = [this] {
                auto* popup = dynamic_cast<UniversalPopup*>(app->Get<EarlyScreenManager>().GetTopScreen());
                return popup && popup->HeaderKey() == Analytics::GdprController::TitleKey ? popup : nullptr;
            };
            if (!app->WaitUntil([&] { return app->Driver().IsStartFinished() || terms(); }))
                return false;
            if (!terms())
                return true;
            terms()->PressButton(0);
        }
        return app->WaitForStart();
    }
    int Processed() { return app->Project().Resolve<StorageSystem::AppPreferences>().GetInt(ProcessedKey, 0); }
    bool MainScreenOnTop()
    {
        auto& screens = app->Managers()->Resolve<ScreenManager>();
        return dynamic_cast<IMainScreen*>(screens.GetTopScreen()) != nullptr;
    }

    BackEnd backEnd;
    Platform::Testing::TempFolder dataDir;
    std::unique_ptr<AppStart> app;
};

TEST_F(DeepLinkStartTest, AFirstStartWithADeferredLinkLoadsItsTitleAndCountsTheLinkOnce)
{
    const std::string semanticId = ComicSemanticId();
    backEnd.SetAttributionConversion({{"af_status", "Non-organic"}, {"deep_link_value", LinkJson(semanticId)}});
    app = std::make_unique<AppStart>(dataDir.Path(), backEnd.Root());
    ASSERT_TRUE(FinishStart());
    ASSERT_NE(app->Managers(), nullptr);
    const auto& loader = app->Get<DeepLinkToonLoader>();
    ASSERT_NE(loader.LaunchDeepLinkToon(), nullptr);
    EXPECT_EQ(loader.LaunchDeepLinkToon()->semanticId, semanticId);
    EXPECT_TRUE(MainScreenOnTop());
    EXPECT_EQ(Processed(), 1);

    // The next start neither waits for nor acts on the link again.
    app.reset();
    app = std::make_unique<AppStart>(dataDir.Path(), backEnd.Root());
    ASSERT_TRUE(FinishStart());
    EXPECT_FALSE(app->Get<DeepLinkToonLoader>().LaunchDeepLink().has_value());
    EXPECT_EQ(Processed(), 1);
}

TEST_F(DeepLinkStartTest, ALinkOnTheCommandLineIsTheLaunchLinkAndNoDeferredOne)
{
    const std::string semanticId = ComicSemanticId();
    const std::string url =
        "quillora://open?deep_link_value=" + Protocol::ClientRequestBase::EscapeQueryValue(LinkJson(semanticId));
    app = std::make_unique<AppStart>(dataDir.Path(), backEnd.Root(), ManagersContainerCreator::Settings{}, url);
    ASSERT_TRUE(FinishStart());
    ASSERT_NE(app->Managers(), nullptr);
    ASSERT_NE(app->Get<DeepLinkToonLoader>().LaunchDeepLinkToon(), nullptr);
    EXPECT_EQ(app->Get<DeepLinkToonLoader>().LaunchDeepLinkToon()->semanticId, semanticId);
    EXPECT_TRUE(MainScreenOnTop());
    EXPECT_EQ(Processed(), 0);
}

} // namespace
} // namespace Orvane::E2e
