#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/device/DeviceFolders.h"
#include "platform/sdk/LocalAttribution.h"
#include "src/backend/identity/UserProfile.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/startup/ApplicationFocusDispatcher.h"
#include "src/engagement/AnalyticScreenIds.h"
#include "src/engagement/AnalyticsController.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/engagement/ScreenIdAnalyticsController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace Orvane::E2e {
namespace {

using nlohmann::json;

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

const json* Event(const std::vector<json>& events, const std::string& name)
{
    for (const json& event : events)
        if (event["name"] == name)
            return &event;
    return nullptr;
}

// The common parameters the pipeline sends for a ghost account against the development back
// end, which answers every call with a session, a country and a ray id. A ghost has no
// linked social account, so "social_account_linked_at" is the one of the fourteen left out.
const std::set<std::string> GhostCommonParameters{
    "system_language", "app_language", "app_version",        "platform", "user_id",    "ghost_id", "registered_at",
    "linked_account",  "coin_balance", "time_since_startup", "country",  "session_id", "cf_ray_id"};

// The driver's start of the analytics service, which is bound under its interfaces only.
Platform::Task<> AnalyticsStart(AppStart& app)
{
    return app.StartTaskOf<Analytics::AnalyticsController, Analytics::IAnalyticsController>();
}

using AnalyticsTest = E2eTest;

TEST_F(AnalyticsTest, AHeadlessFirstStartWritesItsEventsWithTheCommonParametersToAnalyticsJsonl)
{
    // The loading screen reports its opening before anything has started; the terms popup
    // follows, the ghost after the yes.
    AppStart& app = StartSignedIn();
    ASSERT_TRUE(AnalyticsStart(app).IsCompletedSuccessfully());
    // The attribution report comes when the SDK's conversion data does, before or after the start.
    ASSERT_TRUE(app.WaitUntil([&] { return Contains(AnalyticsEvents(), "appsflyer_att"); }));
    // The main screen reports its home feed once it has started.
    ASSERT_TRUE(app.WaitUntil([&] {
        const std::vector<std::string> names = AnalyticsEvents();
        return std::count(names.begin(), names.end(), "screen_open") >= 3;
    }));

    const std::vector<json> events = EventLines(app.FlushedAnalyticsFile());
    std::vector<std::string> names;
    std::vector<std::string> raisedBeforeStart;
    std::vector<std::string> screens;
    names.reserve(events.size());
    for (const json& event : events) {
        names.push_back(event["name"]);
        if (event["name"] == "appsflyer_att")
            continue;
        raisedBeforeStart.push_back(event["name"]);
        if (event["name"] == "screen_open")
            screens.push_back(event.at("params").value("screen_id", ""));
    }
    EXPECT_EQ(std::count(names.begin(), names.end(), "appsflyer_att"), 1);
    // The loading screen, the terms popup, the account after the yes.
    EXPECT_EQ(raisedBeforeStart,
              (std::vector<std::string>{"screen_open", "screen_open", "ghost_user_created", "screen_open"}))
        << "raised before the start, delivered after it in their order";
    EXPECT_EQ(screens, (std::vector<std::string>{"app_loading", "gdpr_popup", "main_screen/home/all"}));

    const json account = ServerAccount();
    for (const json& event : events) {
        std::set<std::string> keys;
        for (const auto& [key, value] : event["params"].items())
            keys.insert(key);
        for (const std::string& key : GhostCommonParameters)
            EXPECT_TRUE(keys.count(key)) << event["name"] << " lacks " << key;
        // A copy: a missing member reads as null and fails its check instead of aborting.
        json params = event.at("params");
        // The values of the moment of delivery: the account exists by then.
        EXPECT_EQ(params["user_id"], std::to_string(account.at("id").get<int>()));
        EXPECT_EQ(params["ghost_id"], account.at("ghost_id"));
        EXPECT_EQ(params["coin_balance"], "50");
        EXPECT_EQ(params["platform"], "Android");
        EXPECT_EQ(params["app_version"], "1.4.2");
        EXPECT_EQ(params["system_language"], "English");
        EXPECT_EQ(params["linked_account"], "");
        EXPECT_EQ(params["country"], "US");
        EXPECT_FALSE(params["session_id"].get<std::string>().empty());
        EXPECT_FALSE(params["cf_ray_id"].get<std::string>().empty());
        EXPECT_TRUE(params["time_since_startup"].is_number());
        EXPECT_EQ(params["registered_at"].get<std::string>().size(), std::string("2025-01-01 00:00:00 UTC").size());
    }

    // The attribution SDK got the same events as texts.
    std::vector<json> attribution = EventLines(app.FlushedAttributionFile());
    std::vector<std::string> attributionNames;
    attributionNames.reserve(attribution.size());
    for (const json& event : attribution)
        attributionNames.push_back(event["name"]);
    EXPECT_EQ(attributionNames, names);
    const auto ghost = std::find(attributionNames.begin(), attributionNames.end(), "ghost_user_created");
    ASSERT_NE(ghost, attributionNames.end());
    json& created = attribution[static_cast<std::size_t>(ghost - attributionNames.begin())];
    EXPECT_EQ(created["values"]["coin_balance"], "50");
    EXPECT_TRUE(created["values"]["time_since_startup"].is_string());
}

TEST_F(AnalyticsTest, EventsQueuedWhenTheAppLostFocusBeforeStartArriveOnTheNextStart)
{
    // The consent is not recorded: the consent chain, and analytics after it, never start in
    // the first run, while the ghost is created.
    backEnd.AddFault({{"path", "/api/v2/legal-documents/consent"}, {"method", "POST"}, {"status", 500}, {"times", 1}});
    {
        AppStart& first = Start();
        ASSERT_TRUE(first.FinishStart());
        ASSERT_TRUE(first.StartTaskOf<Login::UserProfile>().IsCompletedSuccessfully());
        ASSERT_FALSE(AnalyticsStart(first).IsCompletedSuccessfully());
        if (auto token = first.Auth().Token())
            Secret(*token);
        // Analytics never started in this run: the focus loss keeps its queue on disk.
        first.Get<ApplicationFocusDispatcher>().OnApplicationFocus(false);
        ASSERT_TRUE(std::filesystem::exists(first.Get<Platform::DeviceFolders>().PersistentDataPath() / "Analytics" /
                                            "CachedEvents.json"));
        EXPECT_TRUE(EventLines(first.FlushedAnalyticsFile()).empty());
    }
    run.reset();

    AppStart& second = Start();
    ASSERT_TRUE(second.FinishStart());
    ASSERT_TRUE(AnalyticsStart(second).IsCompletedSuccessfully());

    const std::vector<json> events = EventLines(second.FlushedAnalyticsFile());
    const json* created = Event(events, "ghost_user_created");
    ASSERT_NE(created, nullptr) << "the first run's event, replayed";
    EXPECT_EQ((*created)["params"]["user_id"], std::to_string(second.Profile().Id()));
    EXPECT_FALSE(std::filesystem::exists(second.Get<Platform::DeviceFolders>().PersistentDataPath() / "Analytics"));
}

TEST_F(AnalyticsTest, TheRemoteFilterFromTheBackEndKeepsEventsFromOneService)
{
    backEnd.SetRemoteConfig(
        json{{"analytic_event_services_config",
              json{{"version", {{"major", 99}, {"minor", 0}, {"patch", 0}}},
                   {"serviceSettingsDatas",
                    json::array({{{"serviceName", "Appsflyer"}, {"filter", 2}, {"eventIds", {"screen_open"}}}})}}
                  .dump()}});
    // The consent step ends after remote configuration has been read, as it does on a phone.
    AppStart& app = Start();
    ASSERT_TRUE(app.WaitUntil([&] { return app.TermsPopup() != nullptr; }));
    const Platform::Task<> gameBalanceStart = app.StartTaskOf<Config::GameBalanceController>();
    ASSERT_TRUE(app.WaitFor(gameBalanceStart));
    ASSERT_TRUE(app.FinishStart());
    if (auto token = app.Auth().Token())
        Secret(*token);
    ASSERT_TRUE(AnalyticsStart(app).IsCompletedSuccessfully());
    ASSERT_TRUE(gameBalanceStart.IsCompletedSuccessfully());
    ASSERT_TRUE(app.WaitUntil([&] { return Contains(AnalyticsEvents(), "appsflyer_att"); }));
    Analytics::ScreenIdAnalyticsController::SendScreenOpenAnalytics(app.Get<Analytics::IAnalyticsController>(),
                                                                    Analytics::AnalyticScreenIds::Newsletter);

    // Every event reaches the app-services analytics (the attribution report at its own moment);
    // the attribution SDK only the one kept.
    std::vector<std::string> firebase;
    int attributionReports = 0;
    for (const json& event : EventLines(app.FlushedAnalyticsFile()))
        if (event["name"] == "appsflyer_att")
            ++attributionReports;
        else
            firebase.push_back(event["name"]);
    EXPECT_EQ(attributionReports, 1);
    EXPECT_EQ(firebase, (std::vector<std::string>{"screen_open", "screen_open", "ghost_user_created", "screen_open"}));
    std::vector<std::string> attribution;
    for (const json& event : EventLines(app.FlushedAttributionFile()))
        attribution.push_back(event["name"]);
    EXPECT_EQ(attribution, (std::vector<std::string>{"screen_open", "screen_open", "screen_open"}));
}

} // namespace
} // namespace Orvane::E2e
