/*
 * Checks text loads over a loopback HTTP server and the life of pooled loaders: reuse, double
 * release and the end of the pool. Each load is started on the test's thread and finished by
 * running the loop. Error lines are collected through a log subscription, so the tests can tell
 * failures, which are logged, from cancelled loads, which are silent.
 */
#include "src/ui/ContentLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/net/LoopbackServer_testsupport.h"
#include "platform/runtime/Loop.h"
#include "src/core/logging/Vessik.h"
#include "src/ui/ContentLoaderPool.h"

namespace Orvane::UI {
namespace {

using ::testing::ElementsAre;

class ContentLoaderTest : public ::testing::Test {
protected:
    ContentLoaderTest()
    {
        server.Routes().Get("/text.txt", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("héllo\n", "text/plain");
        });
        server.Routes().Get("/empty.txt", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("", "text/plain");
        });
        // Sends a body with the error status, so the test sees that such a body is not passed on
        // as text.
        server.Routes().Get("/missing.txt", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("not here", "text/plain");
        });
        server.Start();
    }

    ContentLoader::TextResult Load(ContentLoader& loader, const std::string& url,
                                   Platform::CancellationToken token = {})
    {
        Platform::Task<ContentLoader::TextResult> loading = loader.LoadTextFileFromUrl(url, token);
        EXPECT_TRUE(loop.RunUntil([&] { return loading.IsCompleted(); }, 20000));
        return loading.GetResult();
    }

    Platform::Loop loop;
    Platform::HttpClient http{loop};
    Platform::Testing::LoopbackServer server;
    ContentLoaderPool pool{&http};
    std::vector<std::string> errors;
    // Declared last and so destroyed first: the callback writes into the list of errors above it.
    Platform::Subscription logs = Vessik::SubscribeLogMessageReceived(
        [this](Platform::LogType type, const std::string& message, const std::string& channel) {
            // Adds one blank after the channel. The second blank in the expected lines is the
            // first character of the message itself.
            if (type == Platform::LogType::Error)
                errors.push_back("[" + channel + "] " + message);
        });
};

TEST_F(ContentLoaderTest, LoadsTextAndReportsFailuresWithTheirAddress)
{
    ContentLoader* loader = pool.GetFromPool();
    EXPECT_EQ(Load(*loader, server.Url("/text.txt")), ContentLoader::TextResult(true, std::string("héllo\n")));
    // An empty file is a success with an empty string, unlike a failure, which has no string at
    // all.
    EXPECT_EQ(Load(*loader, server.Url("/empty.txt")), ContentLoader::TextResult(true, std::string()));
    EXPECT_TRUE(errors.empty());

    EXPECT_EQ(Load(*loader, server.Url("/missing.txt")), ContentLoader::TextResult(false, std::nullopt));
    // Nothing is expected to listen on port 1, so no status ever arrives. The reason depends on
    // the system, so only the start of the line is compared; rfind from position 0 returns 0 just
    // when the text begins with it.
    const std::string refused = "http://127.0.0.1:1/none.txt";
    EXPECT_EQ(Load(*loader, refused), ContentLoader::TextResult(false, std::nullopt));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "[ContentLoader]  Loading TextAsset From Url '" + server.Url("/missing.txt") +
                             "' failed with error Network Error 404:Not Found:(binary)");
    EXPECT_EQ(errors[1].rfind("[ContentLoader]  Loading TextAsset From Url '" + refused + "' failed with error ", 0),
              0u);
    loader->Release();
}

// A token cancelled before the start and a release during the load end alike: the task still
// completes, without text and without a log line.
TEST_F(ContentLoaderTest, CancelledTokenOrReleaseEndsTheLoadWithoutText)
{
    ContentLoader* loader = pool.GetFromPool();
    Platform::CancellationTokenSource source;
    source.Cancel();
    EXPECT_EQ(Load(*loader, server.Url("/text.txt"), source.Token()), ContentLoader::TextResult(false, std::nullopt));

    Platform::Task<ContentLoader::TextResult> loading = loader->LoadTextFileFromUrl(server.Url("/text.txt"), {});
    loader->Release();
    EXPECT_TRUE(loop.RunUntil([&] { return loading.IsCompleted(); }, 20000));
    EXPECT_EQ(loading.GetResult(), ContentLoader::TextResult(false, std::nullopt));
    EXPECT_TRUE(errors.empty());
}

TEST_F(ContentLoaderTest, PoolHandsOutReleasedLoadersAgainWithAFreshCancellation)
{
    ContentLoader* first = pool.GetFromPool();
    ContentLoader* second = pool.GetFromPool();
    EXPECT_NE(first, second);
    const std::size_t pooled = pool.PooledCount();
    first->Release();
    // The second release must change nothing. If it put the loader into the idle list twice, two
    // later owners would share it.
    first->Release();
    EXPECT_EQ(pool.PooledCount(), pooled + 1);
    ContentLoader* again = pool.GetFromPool();
    // Both loaders were newly made, so the released one is the only idle one.
    EXPECT_EQ(again, first);
    EXPECT_EQ(Load(*again, server.Url("/text.txt")).first, true);
    again->Release();
    second->Release();
}

TEST_F(ContentLoaderTest, WithoutATransportNothingIsLoaded)
{
    ContentLoaderPool detached(nullptr);
    ContentLoader* loader = detached.GetFromPool();
    EXPECT_EQ(Load(*loader, server.Url("/text.txt")), ContentLoader::TextResult(false, std::nullopt));
    EXPECT_EQ(errors.size(), 1u);
    loader->Release();
}

// The task outlives both the pool and its loader, yet it must still complete, so that a caller
// waiting for it is not left hanging.
TEST_F(ContentLoaderTest, DestroyingThePoolEndsItsRunningLoadsWithoutText)
{
    auto own = std::make_unique<ContentLoaderPool>(&http);
    Platform::Task<ContentLoader::TextResult> loading =
        own->GetFromPool()->LoadTextFileFromUrl(server.Url("/text.txt"), {});
    own.reset();
    EXPECT_TRUE(loop.RunUntil([&] { return loading.IsCompleted(); }, 20000));
    EXPECT_EQ(loading.GetResult(), ContentLoader::TextResult(false, std::nullopt));
}

} // namespace
} // namespace Orvane::UI
