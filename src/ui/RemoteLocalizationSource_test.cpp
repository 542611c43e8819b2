/*
 * Exercises the remote text source against a canned content client and a real HTTP server on the
 * loopback. The announcement tests read what the client recorded and was told to answer; the
 * download tests drive the event loop until a task completes, with one route that answers at once
 * and one that hangs. The last test links the source to a localization manager and follows an
 * update from the announcement to the saved copy.
 */
#include "src/ui/RemoteLocalizationSource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/net/HttpClient.h"
#include "platform/net/LoopbackServer_testsupport.h"
#include "platform/runtime/Loop.h"
#include "src/core/localization/LocalizationHarness_testsupport.h"
#include "src/core/startup/ProjectPhase.h"
#include "src/ui/ContentLoader.h"

namespace Orvane::UI {
namespace {

using Localization::IRemoteLocalizationSource;
using Localization::Testing::ErrorLines;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Older than RemoteFile (100 against 200) and with a different title, so a successful update shows
// up as "Old" turning into "New".
constexpr const char* BuiltIn =
    R"({"timestamp": 100, "localizationDictionary": {"en": {"ok_btn": "OK", "title": "Old"}, "ru": {"ok_btn": "ОК"}}})";
// The uneven spacing and the line break let a test tell a byte-for-byte copy from JSON that was
// parsed and written again.
constexpr const char* RemoteFile =
    "{ \"localizationDictionary\" : {\"de\": {\"ok_btn\": \"OK\"},\n \"en\": {\"title\": \"New\"}},  \"timestamp\": 200 }";

// A content client that answers every call with a fixed status and body.
class FixedGameClient : public Protocol::IGameClient {
public:
    // Read afresh at each request, so a test can change the answer between calls.
    int status = 200;
    std::string body;
    std::vector<std::string> urls;

    Platform::Event<>& OnReloadFailedRequests() override { return _reload; }
    Platform::Task<Protocol::NetworkResponse> SendRequest(Network::HttpMethod, std::string url,
                                                          Protocol::RequestHeaders, bool, Platform::CancellationToken,
                                                          std::optional<std::string>,
                                                          std::optional<std::string>) override
    {
        urls.push_back(std::move(url));
        // The task is already completed, so these calls never wait for a network.
        return Platform::Task<Protocol::NetworkResponse>::FromResult(Protocol::NetworkResponse{status, body});
    }

protected:
    Utils::GenericListeners& GlobalRequestListeners() override { return _requestListeners; }
    Utils::GenericListeners& GlobalResponseListeners() override { return _responseListeners; }

private:
    Platform::Event<> _reload;
    Utils::GenericListeners _requestListeners;
    Utils::GenericListeners _responseListeners;
};

class RemoteLocalizationSourceTest : public ::testing::Test {
protected:
    RemoteLocalizationSourceTest()
    {
        // Runs on a server thread, which is why the download counter is atomic. The body is sent
        // with an error status too, so a 404 test also shows that its text is not taken.
        server.Routes().Get("/file.json", [this](const httplib::Request&, httplib::Response& response) {
            ++downloads;
            response.status = fileStatus;
            response.set_content(RemoteFile, "application/json");
        });
        server.Routes().Get("/hang.json", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(hangMutex);
            // Holds the request until the fixture goes, but for 10 seconds at most, so a handler
            // can't hang for good.
            hangRelease.wait_for(lock, std::chrono::seconds(10), [this] { return released; });
            response.set_content(RemoteFile, "application/json");
        });
        server.Start();
    }
    // Wakes a handler still waiting in /hang.json before the members are destroyed; otherwise it
    // would sleep out its 10 seconds. The flag is set under the mutex so that the handler can't
    // miss the wake-up between checking it and going to sleep.
    ~RemoteLocalizationSourceTest() override
    {
        {
            std::lock_guard lock(hangMutex);
            released = true;
        }
        hangRelease.notify_all();
    }

    template <class T>
    T Wait(Platform::Task<T>& task)
    {
        // An ASSERT can't be used in a function that returns a value, so a task that never
        // completes is reported here and GetResult is still called.
        EXPECT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }, 20000));
        return task.GetResult();
    }

    // Before the server: its thread may still serve a request in flight while the fixture goes.
    std::atomic<int> downloads{0};
    int fileStatus = 200;
    std::mutex hangMutex;
    std::condition_variable hangRelease;
    bool released = false;
    // Declared in order of use: the HTTP client refers to the loop, the pool to the client and the
    // source to the pool, and destruction runs the other way round.
    Platform::Loop loop;
    Platform::HttpClient http{loop};
    Platform::Testing::LoopbackServer server;
    FixedGameClient client;
    ContentLoaderPool loaders{&http};
    RemoteLocalizationSource source{client, loaders};
};

TEST_F(RemoteLocalizationSourceTest, AsksTheBackEndForTheFileNewerThanTheTextsInUse)
{
    // The timestamp is a string in the JSON and stays one in the announcement, while the request
    // takes it as a number.
    client.body = R"({"data": {"url": "https://x/f.json", "timestamp": "200"}})";
    Platform::Task<std::optional<IRemoteLocalizationSource::Announcement>> asking =
        source.GetAnnouncementAsync(100, {});
    const auto announced = Wait(asking);
    EXPECT_THAT(client.urls, ElementsAre("/v1/system/localization-file?timestamp=100"));
    ASSERT_TRUE(announced);
    EXPECT_EQ(announced->url, "https://x/f.json");
    EXPECT_EQ(announced->timestamp, "200");

    // A null data object is a valid answer that means no file, not a failure.
    client.body = R"({"data": null})";
    asking = source.GetAnnouncementAsync(0, {});
    EXPECT_FALSE(Wait(asking));
    EXPECT_EQ(client.urls.back(), "/v1/system/localization-file?timestamp=0");

    client.status = 500;
    client.body = "boom";
    asking = source.GetAnnouncementAsync(100, {});
    // Runs the loop directly instead of through Wait, which would go on to take the result of a
    // faulted task.
    EXPECT_TRUE(loop.RunUntil([&] { return asking.IsCompleted(); }, 20000));
    EXPECT_TRUE(asking.IsFaulted());
}

TEST_F(RemoteLocalizationSourceTest, DownloadsThroughAPooledLoaderThatGoesBackWhenTheDownloadEnds)
{
    const std::size_t pooled = loaders.PooledCount();
    Platform::Task<IRemoteLocalizationSource::TextResult> loading = source.LoadTextAsync(server.Url("/file.json"), {});
    // Counted with the download still in flight. One more loader in the pool afterwards proves the
    // return, and it holds whether the loader came out of the pool or was newly made.
    const std::size_t whileLoading = loaders.PooledCount();
    EXPECT_EQ(Wait(loading), IRemoteLocalizationSource::TextResult(true, std::string(RemoteFile)));
    EXPECT_EQ(whileLoading + 1, loaders.PooledCount());
    EXPECT_LE(whileLoading, pooled);

    fileStatus = 404;
    ErrorLines errors;
    loading = source.LoadTextAsync(server.Url("/file.json"), {});
    EXPECT_EQ(Wait(loading), IRemoteLocalizationSource::TextResult(false, std::nullopt));
    EXPECT_THAT(errors.Lines(), ElementsAre("[ContentLoader]  Loading TextAsset From Url '" + server.Url("/file.json") +
                                            "' failed with error Network Error 404:Not Found:(binary)"));
}

TEST_F(RemoteLocalizationSourceTest, HungDownloadEndsAtTheLoaderTimeOut)
{
    // The limit of 5 seconds below lies between this timeout of 300 ms and the 10 seconds the
    // handler holds on, so passing means that the timeout ended the download and not a late
    // answer.
    loaders.SetRequestTimeout(std::chrono::milliseconds(300));
    Platform::Task<IRemoteLocalizationSource::TextResult> loading = source.LoadTextAsync(server.Url("/hang.json"), {});
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Wait(loading).first, false);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST_F(RemoteLocalizationSourceTest, PoolGoneDuringADownloadEndsItWithoutText)
{
    // A pool of its own, since the fixture's can't be destroyed in the middle of a test.
    auto pool = std::make_unique<ContentLoaderPool>(&http);
    RemoteLocalizationSource own{client, *pool};
    Platform::Task<IRemoteLocalizationSource::TextResult> loading = own.LoadTextAsync(server.Url("/hang.json"), {});
    // One frame lets the download get under way; the check after it makes sure that the pool goes
    // while the task is still pending.
    loop.RunFrames(1);
    ASSERT_FALSE(loading.IsCompleted());
    // Ends the pool's lifetime with a loader still borrowed, the case in which the source must not
    // hand it back.
    pool.reset();
    EXPECT_EQ(Wait(loading), IRemoteLocalizationSource::TextResult(false, std::nullopt));
}

// The whole remote update over the real client side: announced, downloaded, merged, saved.
TEST_F(RemoteLocalizationSourceTest, ManagerTakesNewerTextsThroughTheSource)
{
    Localization::Testing::LocalizationHarness harness{std::string(BuiltIn)};
    harness.preferences.SetString("SavedLanguageCode", "en");
    auto manager = harness.MakeManager(Platform::SystemLanguage::English);
    Startup::ProjectPhase::LinkServices(*manager, &source, nullptr);
    // Built at run time because the server's address is known only once it has started.
    client.body = R"({"data": {"url": ")" + server.Url("/file.json") + R"(", "timestamp": "200"}})";
    ErrorLines errors;
    Platform::Task<> update = manager->ProcessRemoteLocalization();
    ASSERT_TRUE(loop.RunUntil([&] { return update.IsCompleted(); }, 20000));
    EXPECT_EQ(manager->GetStringByKey("title"), "New");
    // Compared as raw text: the saved copy must be the downloaded file itself, not the merged
    // texts.
    EXPECT_EQ(harness.ReadRemoteCopy(), std::string(RemoteFile));
    EXPECT_EQ(downloads.load(), 1);
    EXPECT_TRUE(errors.Lines().empty());
    Startup::ProjectPhase::UnlinkServices(*manager);
}

} // namespace
} // namespace Orvane::UI
