/*
 * Drives the manager with a fake client, a storage in a temporary folder, a fixed clock and a
 * recorder for analytics. Build starts the configuration services and then the manager, whose
 * start stays suspended if it sent a request. A test then answers or fails that request by its
 * index and runs loop frames so that the start can resume. Storage and client belong to the
 * fixture rather than to Build, so a second Build in one test behaves like the next start on the
 * same save.
 */
#include "src/discovery/OnboardingManager.h"

#include "platform/device/DeviceFolders.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/core/config/ConfigServices_testsupport.h"
#include "src/core/config/records/OnboardingConfig.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/core/storage/LocalStorage.h"
#include "src/core/time/ITimeManager.h"
#include "src/core/util/DateExtensions.h"
#include "src/discovery/OnboardingSaveData.h"
#include "src/engagement/IAnalyticsController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Orvane::Onboarding {
namespace {

class FixedTime : public ITimeManager {
public:
    // A constant time lets a test compare the recorded finish time exactly.
    DateTime UtcNow() const override { return DateExtensions::FromUnixTimeSeconds(1'700'000'000); }
    DateTime Now() const override { return UtcNow(); }
};

class RecordingAnalytics : public Analytics::IAnalyticsController {
public:
    std::vector<std::string> events;
    using Analytics::IAnalyticsController::SendEvent;
    // Flattens an event to its name followed by key=value pairs, so tests compare plain text; a
    // value without a text form leaves nothing after the equals sign. The using declaration above
    // keeps the base overloads visible, which this override would otherwise hide.
    void SendEvent(std::string_view name, Analytics::AnalyticsOptions, bool,
                   const std::vector<Analytics::EventParameter>& parameters) override
    {
        std::string line(name);
        for (const auto& p : parameters)
            line += " " + p.key + "=" + p.value.ToText().value_or("");
        events.push_back(line);
    }
};

std::shared_ptr<Config::ConfigBase> Onboarding(bool enabled, std::vector<std::string> semanticIds)
{
    auto config = std::make_shared<OnboardingConfig>();
    config->version = Version{1, 0, 0};
    config->isOnboardingEnabled = enabled;
    for (std::string& id : semanticIds)
        config->toonSelectionConfigs.push_back({std::move(id), "genre_action", "#FFFFFF"});
    return config;
}

// Builds the body of an answer, numbering the titles from 1 in the given order: "a" and "b" become
// ids 1 and 2. Nothing is escaped, so the semantic ids must be plain text.
std::string Titles(const std::vector<std::string>& semanticIds)
{
    std::string data;
    int id = 1;
    for (const std::string& semanticId : semanticIds) {
        if (!data.empty())
            data += ",";
        data += R"({"id":)" + std::to_string(id++) + R"(,"semantic_id":")" + semanticId + R"("})";
    }
    return R"({"data":[)" + data + "]}";
}

class OnboardingManagerTest : public ::testing::Test {
protected:
    void Build(bool enabled, std::vector<std::string> semanticIds)
    {
        services = std::make_unique<Config::Testing::ConfigServices>(Config::ConfigMap{
            {std::string(OnboardingManager::ConfigKey), Onboarding(enabled, std::move(semanticIds))}});
        // A failed assertion leaves only Build, not the test that called it, and the manager is
        // then not built.
        ASSERT_TRUE(services->Start());
        manager = std::make_unique<OnboardingManager>(*services->gameBalance, client, storage, time, analytics);
        // Runs up to the first real wait, so a request, if one is due, is already in client.calls
        // when Build returns.
        start = manager->StartInitializationAsync({});
    }

    // The order of the fields matters: each is built after those it refers to, and destruction
    // runs backwards, so the manager goes before the client, storage and clock it holds by
    // reference.
    Platform::Testing::TempFolder folder;
    Platform::DeviceFolders folders{folder.Path()};
    StorageSystem::LocalStorage storage{folders};
    FixedTime time;
    RecordingAnalytics analytics;
    Testing::FakeGameClient client;
    std::unique_ptr<Config::Testing::ConfigServices> services;
    std::unique_ptr<OnboardingManager> manager;
    Platform::Task<> start;
};

TEST_F(OnboardingManagerTest, LoadsTheConfiguredTitlesInOneRequest)
{
    Build(true, {"wild-storm", "paper-oath-show"});
    ASSERT_EQ(client.calls.size(), 1u);
    EXPECT_NE(client.calls[0].url.find("semantic_id"), std::string::npos) << client.calls[0].url;
    // The cards start the first episode: the episodes come with the titles.
    EXPECT_NE(client.calls[0].url.find("include=media,episodes,tags&"), std::string::npos) << client.calls[0].url;
    // The request is still open, so the start must be waiting for it.
    EXPECT_FALSE(start.IsCompleted());
    // The back end answers in its own order; the configuration's order is kept.
    client.Answer(0, 200, Titles({"paper-oath-show", "wild-storm"}));
    services->loop.RunFrames(2);
    ASSERT_TRUE(start.IsCompletedSuccessfully());
    EXPECT_TRUE(manager->InitializationTask().GetResult());
    EXPECT_TRUE(manager->IsLoaded());
    EXPECT_TRUE(manager->ShouldLaunchOnboarding());
    ASSERT_EQ(manager->Toons().size(), 2u);
    EXPECT_EQ(manager->Toons()[0]->semanticId, "wild-storm");
}

TEST_F(OnboardingManagerTest, AMissingTitleIsNamedWithTheTitlesThatCameBack)
{
    // Has to exist before the load logs, or the line would be missed.
    Testing::ErrorLines errors;
    Build(true, {"wild-storm", "paper-oath-show", "golden-diner-audio"});
    ASSERT_EQ(client.calls.size(), 1u);
    // The log lists titles in the order of the answer, so golden-diner-audio comes first although
    // it is configured last.
    client.Answer(0, 200, Titles({"golden-diner-audio", "wild-storm"}));
    services->loop.RunFrames(2);
    EXPECT_FALSE(manager->IsLoaded());
    EXPECT_EQ(errors.On(std::string(OnboardingManager::LogChannel)),
              std::vector<std::string>{"Requested toon with semantic id paper-oath-show is missing from a backend "
                                       "response. Toons in response: [golden-diner-audio, wild-storm]"});
}

TEST_F(OnboardingManagerTest, AMissingTitleOrAFailedRequestNeverFailsTheStart)
{
    struct Case {
        const char* name;
        int status;
        std::string body;
        // A missing title ends the load with a plain return, while a failed request throws; only
        // the second reaches the manager's own completion as a fault.
        bool ownCompletionFails;
    };
    for (const Case& c : std::vector<Case>{{"a configured title is missing", 200, Titles({"wild-storm"}), false},
                                           {"the request fails", 500, "boom", true},
                                           {"no answer at all", -1, "", true}}) {
        SCOPED_TRACE(c.name);
        // The client is shared by the cases, so its calls are emptied to make index 0 this case's
        // request.
        client.calls.clear();
        Build(true, {"wild-storm", "paper-oath-show"});
        ASSERT_EQ(client.calls.size(), 1u);
        if (c.status == 200)
            client.Answer(0, c.status, c.body);
        else
            client.Fail(0, c.status, c.body);
        services->loop.RunFrames(2);
        EXPECT_TRUE(start.IsCompletedSuccessfully());
        EXPECT_TRUE(manager->IsInitializationCompleted());
        EXPECT_EQ(manager->InitializationTask().IsFaulted(), c.ownCompletionFails);
        EXPECT_FALSE(manager->IsLoaded());
    }
}

TEST_F(OnboardingManagerTest, WhenOnboardingShouldNotRunNothingIsLoaded)
{
    Build(false, {"wild-storm"});
    // No frames are run: without a request the start has nothing to wait for and is complete when
    // Build returns.
    EXPECT_TRUE(client.calls.empty());
    ASSERT_TRUE(start.IsCompletedSuccessfully());
    EXPECT_TRUE(manager->InitializationTask().GetResult());
    EXPECT_FALSE(manager->ShouldLaunchOnboarding());
    EXPECT_FALSE(manager->IsLoaded());

    // A recorded end also keeps it from running on the next start.
    auto stored = storage.GetOrNew<OnboardingSaveData>();
    // Edits the object the storage itself holds, so the next manager sees the change without a
    // Save.
    stored->finishTime = 1;
    stored->result = OnboardingResultType::SkippedByDeferredDeepLink;
    client.calls.clear();
    Build(true, {"wild-storm"});
    EXPECT_TRUE(client.calls.empty());
    EXPECT_TRUE(manager->IsOnboardingSkipped());
    EXPECT_FALSE(manager->IsOnboardingCompleted());
    EXPECT_FALSE(manager->ShouldLaunchOnboarding());
}

TEST_F(OnboardingManagerTest, CompleteRecordsTheFirstResultOnlyAndReportsItOnlyWithAScreenId)
{
    Build(true, {"wild-storm"});
    // An empty screen id still records the end but sends no event, and the later Completed is
    // refused because Error came first.
    manager->Complete({}, OnboardingResultType::Error);
    manager->Complete("app_loading", OnboardingResultType::Completed);
    auto stored = storage.GetOrNew<OnboardingSaveData>();
    EXPECT_EQ(stored->result, OnboardingResultType::Error);
    EXPECT_EQ(stored->finishTime, 1'700'000'000);
    // Error has a finish time and is not Completed, so it counts as skipped.
    EXPECT_TRUE(manager->IsOnboardingSkipped());
    EXPECT_TRUE(analytics.events.empty());

    // With the save gone, the next Complete is a first one again, and this time its screen id
    // makes it send the event.
    storage.RemoveSaveIfContains<OnboardingSaveData>();
    manager->Complete("app_loading", OnboardingResultType::SkippedByDeferredDeepLink);
    EXPECT_EQ(analytics.events,
              std::vector<std::string>{
                  "onboarding_finished screen_id=app_loading onboarding_result=SkippedByDeferredDeepLink"});
}

TEST_F(OnboardingManagerTest, AServiceDestroyedWhileItsTitlesLoadIsNeverResumedInto)
{
    Build(true, {"wild-storm"});
    ASSERT_EQ(client.calls.size(), 1u);
    // Destroyed while the request is open; the answer below then resumes a start whose service no
    // longer exists, which must end without touching a member.
    manager.reset();
    client.Answer(0, 200, Titles({"wild-storm"}));
    services->loop.RunFrames(2);
    EXPECT_TRUE(start.IsCompleted());
}

} // namespace
} // namespace Orvane::Onboarding
