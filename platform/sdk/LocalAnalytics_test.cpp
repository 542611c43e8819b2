/*
 * Logs events around two consent changes, then parses the file back to check what each line
 * carries.
 */
#include "platform/sdk/LocalAnalytics.h"

#include "platform/device/TempFolder_testsupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Platform::Sdk;
using nlohmann::json;
using Platform::Testing::TempFolder;

TEST(LocalAnalytics, EventsCarryTheirParametersAndTheConsentInForce)
{
    TempFolder folder;
    LocalAnalytics analytics(folder / "analytics.jsonl");
    EXPECT_EQ(analytics.GetConsent(ConsentType::AnalyticsStorage), ConsentStatus::Granted);

    analytics.LogEvent("ghost_user_created");
    analytics.SetConsent({{ConsentType::AdStorage, ConsentStatus::Denied},
                          {ConsentType::AnalyticsStorage, ConsentStatus::Granted},
                          {ConsentType::AdUserData, ConsentStatus::Denied},
                          {ConsentType::AdPersonalization, ConsentStatus::Denied}});
    // Names a single type, to check that the other three keep what the call before it set.
    analytics.SetConsent({{ConsentType::AdUserData, ConsentStatus::Granted}});
    analytics.LogEvent("episode_open",
                       {{"toon_id", std::int64_t{17}}, {"progress", 0.5}, {"source", std::string("home")}});
    analytics.SetUserId("u-1");
    // The lines are written by another thread, so the file may only be read after this wait.
    analytics.Flush();

    std::vector<json> lines;
    std::ifstream in(analytics.FilePath());
    for (std::string line; std::getline(in, line);)
        lines.push_back(json::parse(line));
    // Two events, two consent changes and one user id make five lines in call order, which puts
    // the second event at index 3.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["name"], "ghost_user_created");
    EXPECT_EQ(lines[0]["params"], json::object());
    EXPECT_EQ(lines[0]["consent"]["AdStorage"], "Granted");
    EXPECT_EQ(lines[1]["kind"], "consent");

    const json& event = lines[3];
    EXPECT_EQ(event["kind"], "event");
    EXPECT_EQ(event["params"]["toon_id"], 17);
    EXPECT_EQ(event["params"]["progress"], 0.5);
    EXPECT_EQ(event["params"]["source"], "home");
    // AdUserData was denied and then granted, so the event must show the later status, next to the
    // two denials the second call left alone.
    EXPECT_EQ(event["consent"], (json{{"AdStorage", "Denied"},
                                      {"AnalyticsStorage", "Granted"},
                                      {"AdUserData", "Granted"},
                                      {"AdPersonalization", "Denied"}}));
    // JSON lines are also checked against memory: the denial below is read from the object, not
    // from the file.
    EXPECT_EQ(lines[4]["kind"], "user_id");
    EXPECT_EQ(analytics.GetConsent(ConsentType::AdPersonalization), ConsentStatus::Denied);
}
