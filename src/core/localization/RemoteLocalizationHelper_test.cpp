#include "src/core/localization/RemoteLocalizationHelper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/net/HttpClient.h"
#include "platform/net/LoopbackServer_testsupport.h"
#include "platform/runtime/Loop.h"
#include "src/core/localization/LocalizationHarness_testsupport.h"
#include "src/ui/ContentLoader.h"

namespace Orvane::Localization {
namespace {

using Platform::SystemLanguage;
using ::testing::ElementsAre;
using Testing::ErrorLines;
using Testing::FakeGameClient;
using ::testing::HasSubstr;
using Testing::LocalizationHarness;

constexpr const char* BuiltIn =
    R"({"timestamp": 100, "localizationDictionary": {"en": {"ok_btn": "OK", "title": "Old"}, "ru": {"ok_btn": "ОК"}}})";

// Written with unusual spacing and member order, so a re-serialised copy would differ.
constexpr const char* RemoteFile =
    "{ \"localizationDictionary\" : {\"de\": {\"ok_btn\": \"OK\"},\n \"en\": {\"title\": \"New\"}},  \"timestamp\": 200 }";

class RemoteLocalizationTest : public ::testing::Test {
protected:
    RemoteLocalizationTest()
    {
        server.Routes().Get("/file.json", [this](const httplib::Request&, httplib::Response& response) {
            ++downloads;
            response.status = fileStatus;
            response.set_content(fileBody, "application/json");
        });
        server.Routes().Get("/hang.json", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(hangMutex);
            hangRelease.wait_for(lock, std::chrono::seconds(10), [this] { return released; });
            response.set_content(RemoteFile, "application/json");
        });
        server.Start();
        UI::ContentLoader::SetHttpClient(&http);
    }
    ~RemoteLocalizationTest() override
    {
        {
            std::lock_guard lock(hangMutex);
            released = true;
        }
        hangRelease.notify_all();
        UI::ContentLoader::SetHttpClient(nullptr);
        UI::ContentLoader::SetRequestTimeout(Platform::HttpClient::DefaultRequestTimeout);
    }

    void Announce(const std::string& timestamp, const std::string& path = "/file.json")
    {
        client.body = R"({"data": {"url": ")" + server.Url(path) + R"(", "timestamp": ")" + timestamp + R"("}})";
    }

    // Runs the manager's remote step to its end and gives the number of language events it raised.
    int RunRemoteUpdate(LocalizationManager& manager)
    {
        int changes = 0;
        auto sub = manager.OnLanguageChanged().Subscribe([&](const std::string&) { ++changes; });
        Platform::Task<> update = manager.ProcessRemoteLocalization();
        EXPECT_TRUE(loop.RunUntil([&] { return update.IsCompleted(); }, 15000));
        EXPECT_TRUE(update.IsCompletedSuccessfully());
        EXPECT_TRUE(manager.IsRemoteSynchronized());
        return changes;
    }

    Platform::Loop loop;
    Platform::HttpClient http{loop};
    Platform::Testing::LoopbackServer server;
    LocalizationHarness harness{std::string(BuiltIn)};
    FakeGameClient client;
    std::atomic<int> downloads{0};
    int fileStatus = 200;
    std::string fileBody = RemoteFile;
    std::mutex hangMutex;
    std::condition_variable hangRelease;
    bool released = false;
};

TEST_F(RemoteLocalizationTest, NewerFileIsMergedSavedAsDownloadedAndAnnouncedOnce)
{
    harness.preferences.SetString("SavedLanguageCode", "en");
    auto manager = harness.MakeManager(SystemLanguage::English, &client);
    Announce("200");
    ErrorLines errors;

    EXPECT_EQ(RunRemoteUpdate(*manager), 1);
    EXPECT_THAT(client.urls, ElementsAre("/v1/system/localization-file?timestamp=100"));
    EXPECT_EQ(manager->GetStringByKey("title"), "New");
    EXPECT_EQ(manager->GetStringByKey("ok_btn"), "OK");
    EXPECT_EQ(manager->CurrentLocData()->timestamp, 100);
    EXPECT_EQ(harness.ReadRemoteCopy(), std::string(RemoteFile));
    // Languages arriving at run time become selectable at the next start.
    EXPECT_THAT(manager->AvailableLanguageCodes(), ElementsAre("en", "ru"));
    EXPECT_TRUE(errors.Lines().empty());

    auto next = harness.MakeManager(SystemLanguage::English);
    EXPECT_EQ(next->GetStringByKey("title"), "New");
    EXPECT_THAT(next->AvailableLanguageCodes(), ElementsAre("en", "ru", "de"));
}

TEST_F(RemoteLocalizationTest, FirstChoiceAfterASuccessfulUpdateRaisesTheEventTwice)
{
    auto manager = harness.MakeManager(SystemLanguage::Russian, &client);
    Announce("200");
    EXPECT_EQ(RunRemoteUpdate(*manager), 2);
    EXPECT_EQ(harness.preferences.GetString("SavedLanguageCode"), "ru");
}

TEST_F(RemoteLocalizationTest, AnnouncementNotNewerThanTheTextsInUseDownloadsNothing)
{
    for (const std::string timestamp : {"100", "99", "-5"}) {
        auto manager = harness.MakeManager(SystemLanguage::English, &client);
        Announce(timestamp);
        ErrorLines errors;
        EXPECT_EQ(RunRemoteUpdate(*manager), 0) << timestamp;
        EXPECT_EQ(downloads.load(), 0);
        EXPECT_TRUE(errors.Lines().empty());
        EXPECT_FALSE(harness.ReadRemoteCopy());
    }
}

TEST_F(RemoteLocalizationTest, FailuresLeaveTheTextsUntouchedAndSaveNothing)
{
    struct Case {
        std::string name;
        std::string announced;
        int status;
        std::string body;
        std::vector<std::string> errors;
    };
    const std::string smth =
        "[RemoteLocalizationHelper] Smth went wrong while downloading remote localization. Local localization will be used.";
    const std::vector<Case> cases = {
        {"older file inside",
         "200",
         200,
         R"({"timestamp": 150, "localizationDictionary": {"en": {"title": "Bad"}}})",
         {"[RemoteLocalizationHelper] Unequal remote timestamps! Time stamp inside file is 150, but filetimestamp is 200."}},
        {"missing file",
         "200",
         404,
         "nope",
         {"[ContentLoader]  Loading TextAsset From Url '" + server.Url("/file.json") +
              "' failed with error HTTP status 404",
          smth}},
        {"empty file",
         "200",
         200,
         "",
         {"[RemoteLocalizationHelper] Remote localization data is empty. Cannot compare local and remote and choose valid. "
          "Local is used by default",
          smth}},
        {"unreadable timestamp",
         "2x",
         200,
         RemoteFile,
         {"[RemoteLocalizationHelper] Failed to parse remote localization timestamp '2x'. Local localization will be used."}},
    };
    for (const Case& c : cases) {
        auto manager = harness.MakeManager(SystemLanguage::English, &client);
        Announce(c.announced);
        fileStatus = c.status;
        fileBody = c.body;
        ErrorLines errors;
        EXPECT_EQ(RunRemoteUpdate(*manager), 0) << c.name;
        EXPECT_EQ(errors.Lines(), c.errors) << c.name;
        EXPECT_EQ(manager->GetStringByKey("title"), "Old") << c.name;
        EXPECT_FALSE(harness.ReadRemoteCopy()) << c.name;
    }

    auto manager = harness.MakeManager(SystemLanguage::English, &client);
    Announce("200");
    fileStatus = 200;
    fileBody = "{\"timestamp\": ";
    ErrorLines errors;
    EXPECT_EQ(RunRemoteUpdate(*manager), 0);
    ASSERT_EQ(errors.Lines().size(), 2u);
    EXPECT_THAT(errors.Lines()[0],
                HasSubstr("[RemoteLocalizationHelper] Failed to deserialize remote localization data. Exception:\n"));
    EXPECT_EQ(errors.Lines()[1], smth);
}

TEST_F(RemoteLocalizationTest, FailedBackEndCallIsLoggedAndUnlocksTheLanguage)
{
    auto manager = harness.MakeManager(SystemLanguage::English, &client);
    client.status = 500;
    client.body = "boom";
    ErrorLines errors;
    EXPECT_EQ(RunRemoteUpdate(*manager), 0);
    ASSERT_EQ(errors.Lines().size(), 1u);
    EXPECT_THAT(errors.Lines()[0],
                HasSubstr("[RemoteLocalizationHelper] Unable to process remote localization. Exception:\n"));
    manager->SetLanguage("ru");
    EXPECT_EQ(manager->CurrentLanguageCode(), "ru");
}

TEST_F(RemoteLocalizationTest, HungDownloadEndsAtTheLoaderTimeOutAndUnlocksTheLanguage)
{
    UI::ContentLoader::SetRequestTimeout(std::chrono::milliseconds(300));
    auto manager = harness.MakeManager(SystemLanguage::English, &client);
    Announce("200", "/hang.json");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(RunRemoteUpdate(*manager), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    manager->SetLanguage("ru");
    EXPECT_EQ(manager->CurrentLanguageCode(), "ru");
}

TEST_F(RemoteLocalizationTest, DisposeDuringTheDownloadEndsQuietly)
{
    auto manager = harness.MakeManager(SystemLanguage::English, &client);
    Announce("200", "/hang.json");
    int changes = 0;
    auto sub = manager->OnLanguageChanged().Subscribe([&](const std::string&) { ++changes; });
    Platform::Task<> update = manager->ProcessRemoteLocalization();
    loop.RunFrames(3);
    ASSERT_FALSE(update.IsCompleted());
    ErrorLines errors;
    manager->Dispose();
    manager.reset();
    EXPECT_TRUE(loop.RunUntil([&] { return update.IsCompleted(); }, 20000));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(errors.Lines().empty());
    EXPECT_FALSE(harness.ReadRemoteCopy());
}

TEST_F(RemoteLocalizationTest, TheLoaderGoesBackToThePoolOnlyWhenTheDownloadEnds)
{
    fileBody = RemoteFile;
    const std::size_t pooled = UI::ContentLoader::PooledCount();
    Platform::CancellationTokenSource source;
    Platform::Task<std::optional<DownloadedLocalization>> loading =
        RemoteLocalizationHelper::LoadLocalizationAsync(server.Url("/file.json"), source.Token());
    const std::size_t whileLoading = UI::ContentLoader::PooledCount();
    ASSERT_TRUE(loop.RunUntil([&] { return loading.IsCompleted(); }, 20000));
    EXPECT_EQ(whileLoading + 1, UI::ContentLoader::PooledCount());
    EXPECT_LE(whileLoading, pooled);
    ASSERT_TRUE(loading.GetResult().has_value());
    EXPECT_EQ(loading.GetResult()->data.timestamp, 200);
    EXPECT_EQ(loading.GetResult()->text, RemoteFile);
}

} // namespace
} // namespace Orvane::Localization
