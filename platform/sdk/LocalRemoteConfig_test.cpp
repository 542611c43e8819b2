/*
 * Runs LocalRemoteConfig against an HTTP server on the loopback interface, with the loop and the
 * clock in the tests' hands. The fixture holds the answer to serve and counts the requests that
 * arrive, which tells a cache hit from a fetch that went out. Instances from Make() share one
 * state file, so building another plays a restart. The last test reads ConfigValue on its own,
 * without the fixture.
 */
#include "platform/sdk/LocalRemoteConfig.h"

#include "platform/device/TempFolder_testsupport.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LoopbackServer_testsupport.h"
#include "platform/runtime/Loop.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>

using namespace Platform;
using namespace Platform::Sdk;
using namespace std::chrono_literals;
using Platform::Testing::LoopbackServer;
using Platform::Testing::TempFolder;

namespace {

// The server handles requests on its own thread while the test changes the answer, so status and
// body are guarded by the mutex and the counter is atomic. The configuration's time is `now`,
// which moves only when a test adds to it.
class LocalRemoteConfigTest : public ::testing::Test {
protected:
    LocalRemoteConfigTest()
    {
        server.Routes().Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the answer goes out, so the number is right by the time the fetch has
            // ended.
            ++requests;
            std::lock_guard lock(mutex);
            res.status = status;
            res.set_content(body, "application/json");
        });
        server.Start();
    }

    void Serve(int newStatus, std::string newBody)
    {
        std::lock_guard lock(mutex);
        status = newStatus;
        body = std::move(newBody);
    }

    std::unique_ptr<LocalRemoteConfig> Make(std::string url = {})
    {
        // The clock lambda reads the fixture's `now` at each call, so moving it later also affects
        // instances already built.
        return std::make_unique<LocalRemoteConfig>(http, folder / "remote_config.json",
                                                   url.empty() ? server.Url("/config") : url, [this] { return now; });
    }

    // Runs the fetch to its end; true when it succeeded.
    bool Fetch(LocalRemoteConfig& config, std::chrono::milliseconds expiration)
    {
        Task<> task = config.FetchAsync(expiration);
        // The fetch needs the loop to run before it can complete, so waiting on the task alone
        // would not end.
        EXPECT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }, 10000));
        return task.IsCompletedSuccessfully();
    }

    bool Activate(LocalRemoteConfig& config)
    {
        Task<bool> task = config.ActivateAsync();
        // Activation waits for nothing, so its task has to be complete on return, without running
        // the loop.
        EXPECT_TRUE(task.IsCompleted());
        return task.GetResult();
    }

    TempFolder folder;
    // Before the server: its thread may still serve a request in flight while the fixture goes.
    std::mutex mutex;
    int status = 200;
    // home_blocks is a string that holds JSON, the other two are a bool and a number, so both ways
    // of storing a value are covered.
    std::string body = R"({"home_blocks":"{\"slugs\":[\"new\"]}","ads_enabled":true,"ad_cooldown":30})";
    std::atomic<int> requests{0};
    Loop loop{ClockMode::Manual};
    LoopbackServer server;
    HttpClient http{loop};
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(1'700'000'000s);
};

} // namespace

TEST_F(LocalRemoteConfigTest, DefaultsUntilAFetchIsActivated)
{
    auto config = Make();
    // One default contradicts the served answer and the other is missing from it, to test
    // precedence and fallback.
    ASSERT_TRUE(config->SetDefaultsAsync({{"ads_enabled", "false"}, {"only_default", "7"}}).IsCompletedSuccessfully());
    EXPECT_EQ(config->GetValue("ads_enabled").StringValue, "false");
    EXPECT_EQ(config->GetValue("ads_enabled").Source, ValueSource::DefaultValue);
    EXPECT_EQ(config->GetValue("unknown").StringValue, "");
    EXPECT_EQ(config->GetValue("unknown").Source, ValueSource::StaticValue);

    ASSERT_TRUE(Fetch(*config, 0ms));
    EXPECT_EQ(config->Info().LastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(config->GetString("ads_enabled"), "false"); // fetched, not yet active
    EXPECT_EQ(config->GetString("home_blocks"), "");

    EXPECT_TRUE(Activate(*config));
    EXPECT_FALSE(Activate(*config)); // nothing new
    // The value arrives without its outer quotes and escapes, ready to be parsed as JSON.
    EXPECT_EQ(config->GetString("home_blocks"), R"({"slugs":["new"]})");
    EXPECT_TRUE(config->GetBool("ads_enabled"));
    EXPECT_EQ(config->GetValue("ads_enabled").Source, ValueSource::RemoteValue);
    EXPECT_EQ(config->GetLong("ad_cooldown"), 30);
    // The answer has no such key, so the default still shows through after the activation.
    EXPECT_EQ(config->GetLong("only_default"), 7);
}

TEST_F(LocalRemoteConfigTest, TheCacheExpirationDecidesWhetherToAskTheService)
{
    auto config = Make();
    // With no earlier fetch there is nothing to reuse, so even a long expiration sends a request.
    ASSERT_TRUE(Fetch(*config, 6h));
    EXPECT_EQ(requests, 1);
    now += 5h;
    ASSERT_TRUE(Fetch(*config, 6h));
    EXPECT_EQ(requests, 1); // still fresh
    ASSERT_TRUE(Fetch(*config, 0ms));
    EXPECT_EQ(requests, 2); // zero expiration always asks
    // The second request was made at the old `now`, so its answer is now 6 h and 1 s old, just
    // past the limit.
    now += 6h + 1s;
    ASSERT_TRUE(Fetch(*config, 6h));
    EXPECT_EQ(requests, 3);
    // The fetch time is kept across a restart.
    auto restarted = Make();
    // The restored fetch time equals `now`, so the new instance finds a fresh answer and the count
    // stays at three.
    ASSERT_TRUE(Fetch(*restarted, 6h));
    EXPECT_EQ(requests, 3);
}

TEST_F(LocalRemoteConfigTest, TheLastActivatedValuesAreBackAfterARestart)
{
    {
        auto config = Make();
        ASSERT_TRUE(Fetch(*config, 0ms));
        ASSERT_TRUE(Activate(*config));
        // This answer uses the "entries" form and gives the number as a string.
        Serve(200, R"({"entries":{"ad_cooldown":"99"}})");
        ASSERT_TRUE(Fetch(*config, 0ms)); // fetched but never activated
    }
    auto config = Make();
    EXPECT_EQ(config->GetLong("ad_cooldown"), 30);
    EXPECT_TRUE(config->GetBool("ads_enabled"));
    // The fetched snapshot and its inactive state survived the restart, so it can be activated
    // without another request.
    EXPECT_TRUE(Activate(*config));
    EXPECT_EQ(config->GetLong("ad_cooldown"), 99);
    // Activation replaces the whole set: the second answer has no ads_enabled, and this instance
    // has no defaults.
    EXPECT_EQ(config->GetString("ads_enabled"), "");
}

TEST_F(LocalRemoteConfigTest, AFailedFetchFaultsAndKeepsTheActiveValues)
{
    auto config = Make();
    ASSERT_TRUE(Fetch(*config, 0ms));
    ASSERT_TRUE(Activate(*config));

    struct Case {
        const char* name;
        int status;
        std::string body;
        FetchFailureReason reason;
    };
    // "[1,2]" is valid JSON and is refused only for not being an object. The 429 is the one case
    // with a reason of its own.
    const Case cases[] = {
        {"server error", 500, "oops", FetchFailureReason::Error},
        {"not JSON", 200, "<html>", FetchFailureReason::Error},
        {"not an object", 200, "[1,2]", FetchFailureReason::Error},
        {"throttled", 429, "{}", FetchFailureReason::Throttled},
    };
    for (const Case& c : cases) {
        Serve(c.status, c.body);
        EXPECT_FALSE(Fetch(*config, 0ms)) << c.name;
        EXPECT_EQ(config->Info().LastFetchStatus, LastFetchStatus::Failure) << c.name;
        EXPECT_EQ(config->Info().LastFetchFailureReason, c.reason) << c.name;
        // The last good answer is already active and the failed fetch added nothing, so there is
        // nothing to activate.
        EXPECT_FALSE(Activate(*config)) << c.name;
        EXPECT_EQ(config->GetLong("ad_cooldown"), 30) << c.name;
    }

    // With the server stopped there is no response at all, a different path from an answer with a
    // bad status.
    server.Stop();
    EXPECT_FALSE(Fetch(*config, 0ms));
    EXPECT_EQ(config->Info().LastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(Make()->GetLong("ad_cooldown"), 30); // also after a restart
}

TEST_F(LocalRemoteConfigTest, ADamagedStateFileStartsEmpty)
{
    std::filesystem::create_directories(folder.Path());
    std::ofstream(folder / "remote_config.json") << "{\"active\":";
    auto config = Make();
    EXPECT_EQ(config->GetString("ads_enabled"), "");
    // Had a fetch time been read from the file, the 6 h could have made this a cache hit; the
    // request count shows that none was.
    ASSERT_TRUE(Fetch(*config, 6h));
    EXPECT_EQ(requests, 1);

    // Fetch times no clock can hold count as damage too.
    for (const char* fetchTime : {"1e300", "9223372036854775807", "-9223372036854775807", "\"1700000000000\""}) {
        // Written anew in each round, because the fetch of the round before saved a sound state.
        // The float and the quoted time are not integers, and the two whole numbers lie beyond the
        // limit on either side.
        std::ofstream(folder / "remote_config.json", std::ios::trunc)
            << R"({"active":{"values":{"ads_enabled":"false"},"fetchTime":)" << fetchTime
            << R"(},"fetched":{"values":{"ads_enabled":"false"},"fetchTime":)" << fetchTime
            << R"(},"fetchedIsActive":true})";
        auto restarted = Make();
        EXPECT_EQ(restarted->GetString("ads_enabled"), "") << fetchTime;
        ASSERT_TRUE(Fetch(*restarted, 6h)) << fetchTime;
    }
    // One request after the cut-off file and one for each of the four fetch times.
    EXPECT_EQ(requests, 5);
}

TEST(ConfigValue, TypedReadingsOfTheText)
{
    struct Case {
        const char* text;
        bool boolean;
        std::int64_t whole;
        double number;
    };
    // "2.5" reads as 0 and not 2 for the whole number, since nothing is rounded. "true" is no
    // number, and "-42" is not among the words for true.
    const Case cases[] = {
        {"true", true, 0, 0.0}, {"TRUE", true, 0, 0.0},   {"1", true, 1, 1.0},
        {"0", false, 0, 0.0},   {"false", false, 0, 0.0}, {"-42", false, -42, -42.0},
        {"2.5", false, 0, 2.5}, {"12abc", false, 0, 0.0}, {"", false, 0, 0.0},
    };
    for (const Case& c : cases) {
        const ConfigValue value{c.text, ValueSource::RemoteValue};
        EXPECT_EQ(value.BooleanValue(), c.boolean) << c.text;
        EXPECT_EQ(value.LongValue(), c.whole) << c.text;
        // Exact comparison works because these numbers have exact binary forms.
        EXPECT_EQ(value.DoubleValue(), c.number) << c.text;
    }
}
