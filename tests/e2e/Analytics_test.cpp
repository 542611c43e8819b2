#include "tests/e2e/E2eTest_testsupport.h"

#include "src/engagement/AnalyticScreenIds.h"
#include "src/engagement/ScreenIdAnalyticsController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace Orvane::E2e {
namespace {

using nlohmann::json;

std::vector<json> EventLines(const std::filesystem::path& file)
{
    std::vector<json> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        json entry = json::parse(line);
        if (entry["kind"] == "event")
            events.push_back(std::move(entry));
    }
    return events;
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

using AnalyticsTest = E2eTest;

TEST_F(AnalyticsTest, AHeadlessFirstStartWritesItsEventsWithTheCommonParametersToAnalyticsJsonl)
{
    AppRun& app = Start();
    // What the loading screen reports as it opens, before anything has started.
    Analytics::ScreenIdAnalyticsController::SendScreenOpenAnalytics(app.analytics,
                                                                    Analytics::AnalyticScreenIds::AppLoading);
    app.StartIdentity();
    app.StartAnalytics();
    app.consent.applied.TrySetResult();
    app.attribution.TrySetInitializationResult(true);
    ASSERT_TRUE(app.WaitForAnalytics());
    ASSERT_TRUE(app.analyticsStart.IsCompletedSuccessfully());
    ASSERT_TRUE(app.profileStart.IsCompletedSuccessfully());
    if (auto token = app.auth.Token())
        Secret(*token);

    const std::vector<json> events = EventLines(app.FlushedAnalyticsFile());
    std::vector<std::string> names;
    names.reserve(events.size());
    for (const json& event : events)
        names.push_back(event["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"screen_open", "ghost_user_created"}))
        << "raised before the start, delivered after it in their order";

    const json account = ServerAccount();
    for (const json& event : events) {
        std::set<std::string> keys;
        for (const auto& [key, value] : event["params"].items())
            keys.insert(key);
        for (const std::string& key : GhostCommonParameters)
            EXPECT_TRUE(keys.count(key)) << event["name"] << " lacks " << key;
        const json& params = event["params"];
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
    ASSERT_NE(Event(events, "screen_open"), nullptr);
    EXPECT_EQ((*Event(events, "screen_open"))["params"]["screen_id"], "app_loading");

    // The attribution SDK got the same events as texts.
    app.attributionSdk.Flush();
    const std::vector<json> attribution = EventLines(app.attributionSdk.FilePath());
    ASSERT_EQ(attribution.size(), 2u);
    EXPECT_EQ(attribution[1]["name"], "ghost_user_created");
    EXPECT_EQ(attribution[1]["values"]["coin_balance"], "50");
    EXPECT_TRUE(attribution[1]["values"]["time_since_startup"].is_string());
}

TEST_F(AnalyticsTest, EventsQueuedWhenTheAppLostFocusBeforeStartArriveOnTheNextStart)
{
    {
        AppRun& first = Start();
        first.StartIdentity();
        first.consent.applied.TrySetResult();
        ASSERT_TRUE(first.WaitForIdentity());
        ASSERT_TRUE(first.profileStart.IsCompletedSuccessfully());
        if (auto token = first.auth.Token())
            Secret(*token);
        // Analytics never started in this run: the focus loss keeps its queue on disk.
        first.applicationFocus.Invoke(false);
        ASSERT_TRUE(std::filesystem::exists(first.folders.PersistentDataPath() / "Analytics" / "CachedEvents.json"));
        EXPECT_TRUE(EventLines(first.FlushedAnalyticsFile()).empty());
    }
    run.reset();

    AppRun& second = Start();
    second.StartIdentity();
    second.StartAnalytics();
    second.attribution.TrySetInitializationResult(true);
    ASSERT_TRUE(second.WaitForAnalytics());
    ASSERT_TRUE(second.analyticsStart.IsCompletedSuccessfully());

    const std::vector<json> events = EventLines(second.FlushedAnalyticsFile());
    const json* created = Event(events, "ghost_user_created");
    ASSERT_NE(created, nullptr) << "the first run's event, replayed";
    EXPECT_EQ((*created)["params"]["user_id"], std::to_string(second.profile.Id()));
    EXPECT_FALSE(std::filesystem::exists(second.folders.PersistentDataPath() / "Analytics"));
}

TEST_F(AnalyticsTest, TheRemoteFilterFromTheBackEndKeepsEventsFromOneService)
{
    backEnd.SetRemoteConfig(
        json{{"analytic_event_services_config",
              json{{"version", {{"major", 99}, {"minor", 0}, {"patch", 0}}},
                   {"serviceSettingsDatas",
                    json::array({{{"serviceName", "Appsflyer"}, {"filter", 2}, {"eventIds", {"screen_open"}}}})}}
                  .dump()}});
    AppRun& app = StartSignedIn();
    app.StartAnalytics();
    // The consent step ends after remote configuration has been read, as it does on a phone.
    ASSERT_TRUE(app.WaitFor(app.gameBalanceStart));
    app.attribution.TrySetInitializationResult(true);
    ASSERT_TRUE(app.WaitForAnalytics());
    ASSERT_TRUE(app.analyticsStart.IsCompletedSuccessfully());
    ASSERT_TRUE(app.gameBalanceStart.IsCompletedSuccessfully());
    Analytics::ScreenIdAnalyticsController::SendScreenOpenAnalytics(app.analytics,
                                                                    Analytics::AnalyticScreenIds::Newsletter);

    std::vector<std::string> firebase;
    for (const json& event : EventLines(app.FlushedAnalyticsFile()))
        firebase.push_back(event["name"]);
    EXPECT_EQ(firebase, (std::vector<std::string>{"ghost_user_created", "screen_open"}));
    app.attributionSdk.Flush();
    std::vector<std::string> attribution;
    for (const json& event : EventLines(app.attributionSdk.FilePath()))
        attribution.push_back(event["name"]);
    EXPECT_EQ(attribution, (std::vector<std::string>{"screen_open"}));
}

} // namespace
} // namespace Orvane::E2e
