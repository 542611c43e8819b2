/*
 * Runs the loader in two setups that share one error manager and one popup stack. The fake engine
 * lets a test set progress, success and failure by hand and count frames. The real engine
 * downloads from a local development server, whose control addresses inject faults and list the
 * requests received. From that list the retry tests tell whether a download was really started
 * again, and the popup stack's counter shows how many popups were opened.
 */
#include "src/media/audio/AudioClipLoader.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "platform/media/MpvCore.h"
#include "platform/media/audio/FakeAudioEngine.h"
#include "platform/media/audio/MpvAudioEngine.h"
#include "platform/runtime/Cancellation.h"
#include "platform/scene/Scene.h"
#include "src/backend/client/ClientDoubles_testsupport.h"
#include "src/backend/client/NetworkException.h"
#include "src/core/time/SleepTimeoutManager.h"
#include "src/media/audio/AudioPlayer.h"
#include "src/screens/network/FailedRequestPopup.h"
#include "src/screens/network/FailedRequestPopupStack_testsupport.h"
#include "src/screens/network/NetworkErrorsScreenManager.h"

namespace Orvane::Media {
namespace {

using nlohmann::json;
using Platform::AudioClip;
using Platform::Task;

constexpr const char* SiteRoot = "https://site.example/";

// The loader over the real audio against the development back end, with the failed-request
// popup on a regular screen stack, and over the fake engine where frames are counted.
class AudioClipLoaderTest : public ::testing::Test {
protected:
    // The order matters: the error manager needs the client and the opened screens, the loaders
    // need the error manager, and the server must run before its port is used. The path and the
    // expected length come from the first episode the server lists, so they follow its data; an id
    // of 5 would give /content/audio/5_en.wav.
    void SetUp() override
    {
        h.Start();
        screens.Open(h.loop);
        errors = std::make_unique<Network::NetworkErrorsScreenManager>(*h.client, ugmc, screens.Manager());
        errors->Initialize();
        real = std::make_unique<AudioClipLoader>(screens.Manager(), *errors, engine, SiteRoot);
        fake = std::make_unique<AudioClipLoader>(screens.Manager(), *errors, fakeEngine, SiteRoot);
        server.Start();
        httplib::Client client("127.0.0.1", server.Port());
        const json first = json::parse(client.Get("/api/v2/toons/27/episodes?fields=metadata")->body)["data"][0];
        episodeSeconds = first["metadata"]["audioDurations"][0]["max_position"].get<int>();
        audioPath = "/content/audio/" + std::to_string(first["id"].get<int>()) + "_en.wav";
    }
    void TearDown() override
    {
        errors->Dispose();
        server.Stop();
    }

    // The rule stays on this test's own server. A failed assertion here returns from the helper
    // alone, not from the test that called it.
    void AddFault(const json& rule)
    {
        httplib::Client client("127.0.0.1", server.Port());
        ASSERT_EQ(client.Post("/_control/faults", rule.dump(), "application/json")->status, 201);
    }
    // Counts requests, not finished transfers: a dropped one is in the log too.
    std::size_t Downloads() const
    {
        httplib::Client client("127.0.0.1", server.Port());
        std::size_t count = 0;
        const json log = json::parse(client.Get("/_control/requests")->body);
        for (const json& entry : log["data"])
            count += entry["path"] == audioPath ? 1 : 0;
        return count;
    }
    bool WaitUntil(const std::function<bool()>& condition) { return h.WaitUntil(condition, 30000); }
    // Without a path this is the address of the first episode's audio.
    std::string Url(const std::string& path = {}) const { return server.BaseUrl() + (path.empty() ? audioPath : path); }

    Testing::ClientHarness h;
    Testing::FakeUgmcClient ugmc;
    Testing::FailedRequestPopupStack screens;
    std::unique_ptr<Network::NetworkErrorsScreenManager> errors;
    Quillora::DevServer::DevServer server{{}};
    // With mpv's null output nothing is heard, and untimed playback does not keep to real time, so
    // a clip can be played to its end quickly.
    Platform::MpvAudioEngine engine{h.http, {{"ao", "null"}, {"ao-null-untimed", "yes"}}};
    Platform::FakeAudioEngine fakeEngine{h.loop};
    // Declared after the engines, the screens and the error manager, so the loaders are destroyed
    // before the objects they refer to.
    std::unique_ptr<AudioClipLoader> real;
    std::unique_ptr<AudioClipLoader> fake;
    std::string audioPath;
    int episodeSeconds = 0;
};

TEST_F(AudioClipLoaderTest, ProgressComesOnceAFrameAndEndsWithOneAndTheRefererIsTheSiteRoot)
{
    std::vector<float> progress;
    const AudioClipLoader::ProgressCallback report = [&](float value) { progress.push_back(value); };
    Task<std::shared_ptr<AudioClip>> loading =
        fake->LoadAsync("https://cdn.example/a.mp3", {}, Platform::AudioType::Unknown, report);
    // The request exists before any frame has run: the load starts within the call and first
    // pauses after reporting 0.
    ASSERT_EQ(fakeEngine.requests.size(), 1u);
    Platform::FakeAudioClipRequestState& request = *fakeEngine.requests[0];
    EXPECT_TRUE(request.sent);
    EXPECT_EQ(request.headers["Referer"], SiteRoot);
    // Each frame reports the value set just before it, which adds 0.25, 0.5 and 0.75 to the first
    // 0.
    for (float value : {0.25f, 0.5f, 0.75f}) {
        request.progress = value;
        h.loop.RunFrames(1);
    }
    const auto clip = Platform::FakeAudioEngine::MakeClip(9);
    request.Succeed(clip);
    h.loop.RunFrames(2);
    ASSERT_TRUE(loading.IsCompletedSuccessfully());
    EXPECT_EQ(loading.GetResult(), clip);
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_TRUE(request.disposed);
}

// Both ways of waiting are tried, the frame loop that reports progress and the plain wait, since
// each has its own cancellation check.
TEST_F(AudioClipLoaderTest, CancellingAbortsTheTransfer)
{
    for (bool withProgress : {true, false}) {
        SCOPED_TRACE(withProgress ? "with progress" : "without");
        Platform::CancellationTokenSource cancel;
        const AudioClipLoader::ProgressCallback report = [](float) {};
        Task<std::shared_ptr<AudioClip>> loading = fake->LoadAsync(
            "https://cdn.example/a.mp3", cancel.Token(), Platform::AudioType::Unknown, withProgress ? report : nullptr);
        h.loop.RunFrames(2);
        cancel.Cancel();
        h.loop.RunFrames(2);
        EXPECT_TRUE(loading.IsCanceled());
        // Nobody aborts the request by name; it happens as the ending coroutine destroys it.
        EXPECT_TRUE(fakeEngine.requests.back()->aborted);
        EXPECT_TRUE(fakeEngine.requests.back()->disposed);
    }
}

// The exception must carry the request's response code, here 0, and a message made of the address
// and the engine's error text.
TEST_F(AudioClipLoaderTest, AFailedConnectionIsANetworkErrorNamingTheAddress)
{
    Task<std::shared_ptr<AudioClip>> loading =
        fake->LoadAsync("https://cdn.example/a.mp3", {}, Platform::AudioType::Unknown);
    fakeEngine.requests[0]->Fail(Platform::AudioRequestResult::ConnectionError, 0, "Connection reset");
    h.loop.RunFrames(2);
    ASSERT_TRUE(loading.IsFaulted());
    try {
        std::rethrow_exception(loading.Exception());
    } catch (const Network::NetworkException& exception) {
        EXPECT_EQ(exception.statusCode, 0);
        EXPECT_STREQ(exception.what(), "Failed to download https://cdn.example/a.mp3. Error: Connection reset");
    }
}

TEST_F(AudioClipLoaderTest, ADroppedDownloadOpensThePopupAndItsRetryDownloadsAgain)
{
    // The rule applies once, so the first request is dropped and the one after the retry is
    // served.
    AddFault({{"path", "/content/audio/*"}, {"drop", true}, {"times", 1}});
    Task<std::shared_ptr<AudioClip>> loading = real->LoadWithErrorScreenAsync(Url(), {}, Platform::AudioType::Unknown);
    ASSERT_TRUE(WaitUntil([&] { return screens.Popup() != nullptr; }));
    EXPECT_FALSE(loading.IsCompleted());
    EXPECT_EQ(Downloads(), 1u);
    screens.Popup()->PressButton(0);
    ASSERT_TRUE(WaitUntil([&] { return loading.IsCompleted(); }));
    ASSERT_TRUE(loading.IsCompletedSuccessfully());
    ASSERT_NE(loading.GetResult(), nullptr);
    EXPECT_NEAR(loading.GetResult()->Length(), episodeSeconds, 0.01);
    // The dropped request and the repeated one.
    EXPECT_EQ(Downloads(), 2u);
    EXPECT_EQ(screens.created, 1);
}

TEST_F(AudioClipLoaderTest, ASecondFailureWhileThePopupIsOpenWaitsForThatPopup)
{
    // Two drops, one for the first try of each load.
    AddFault({{"path", "/content/audio/*"}, {"drop", true}, {"times", 2}});
    Task<std::shared_ptr<AudioClip>> first = real->LoadWithErrorScreenAsync(Url(), {}, Platform::AudioType::Unknown);
    ASSERT_TRUE(WaitUntil([&] { return screens.Popup() != nullptr; }));
    Task<std::shared_ptr<AudioClip>> second = real->LoadWithErrorScreenAsync(Url(), {}, Platform::AudioType::Unknown);
    // The log shows that the second request arrived, not that its failure was handled; the frames
    // after it give the loader time for that.
    ASSERT_TRUE(WaitUntil([&] { return Downloads() == 2; }));
    h.loop.RunFrames(5);
    EXPECT_FALSE(second.IsCompleted());
    EXPECT_EQ(screens.created, 1);
    screens.Popup()->PressButton(0);
    ASSERT_TRUE(WaitUntil([&] { return first.IsCompleted() && second.IsCompleted(); }));
    EXPECT_NE(first.GetResult(), nullptr);
    EXPECT_NE(second.GetResult(), nullptr);
    // One press wakes both waits: two dropped requests and two repeated ones.
    EXPECT_EQ(Downloads(), 4u);
}

// The wait for the retry does not watch the caller's token, so cancelling alone leaves the load
// pending. The press ends the wait, and the check after it returns null before another request is
// made.
TEST_F(AudioClipLoaderTest, CancelledWhileThePopupIsOpenItEndsAtTheRetryWithNoClipAndNoNewDownload)
{
    AddFault({{"path", "/content/audio/*"}, {"drop", true}, {"times", 1}});
    Platform::CancellationTokenSource cancel;
    Task<std::shared_ptr<AudioClip>> loading =
        real->LoadWithErrorScreenAsync(Url(), cancel.Token(), Platform::AudioType::Unknown);
    ASSERT_TRUE(WaitUntil([&] { return screens.Popup() != nullptr; }));
    cancel.Cancel();
    h.loop.RunFrames(5);
    EXPECT_FALSE(loading.IsCompleted());
    screens.Popup()->PressButton(0);
    h.loop.RunFrames(2);
    // The task completes normally with a null clip; it is not marked as cancelled.
    ASSERT_TRUE(loading.IsCompletedSuccessfully());
    EXPECT_EQ(loading.GetResult(), nullptr);
    EXPECT_EQ(Downloads(), 1u);
}

TEST_F(AudioClipLoaderTest, AnErrorStatusUndecodableDataOrATooLargeFileFailWithoutThePopup)
{
    struct Case {
        const char* name;
        std::string path;
        std::uint64_t maxBytes;
        std::string error;
    };
    for (const Case& c :
         {Case{"unknown file", "/content/audio/999999_en.wav", Platform::MpvAudioEngine::DefaultMaxClipBytes,
               "HTTP/1.1 404 Not Found"},
          Case{"text", "/api/v1/tags", Platform::MpvAudioEngine::DefaultMaxClipBytes, "unrecognized file format"},
          Case{"too large", "", 1024, "The audio file is larger than 1024 bytes"}}) {
        SCOPED_TRACE(c.name);
        // The limit belongs to the shared engine, so each case sets its own and inherits none from
        // the case before.
        engine.SetMaxClipBytes(c.maxBytes);
        Task<std::shared_ptr<AudioClip>> loading =
            real->LoadWithErrorScreenAsync(Url(c.path), {}, Platform::AudioType::Unknown);
        ASSERT_TRUE(WaitUntil([&] { return loading.IsCompleted(); }));
        ASSERT_TRUE(loading.IsFaulted());
        try {
            // The network handler stands first, so such an exception is caught there whatever its
            // base class.
            std::rethrow_exception(loading.Exception());
        } catch (const Network::NetworkException&) {
            ADD_FAILURE() << "a network error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), c.error);
        }
        EXPECT_EQ(screens.created, 0);
    }
}

TEST_F(AudioClipLoaderTest, AFileCutInHalfPlaysOutAsAClipOfHalfTheLengthAndEnds)
{
    const int half = episodeSeconds / 2;
    // The cut leaves 16000 bytes for each second kept, plus 44. With 21 seconds, half is 10 after
    // integer division and the cut falls at 160044 bytes.
    AddFault({{"path", "/content/audio/*"}, {"truncate", 44 + 16000 * half}});
    Task<std::shared_ptr<AudioClip>> loading = real->LoadAsync(Url(), {}, Platform::AudioType::Unknown);
    ASSERT_TRUE(WaitUntil([&] { return loading.IsCompleted(); }));
    ASSERT_TRUE(loading.IsCompletedSuccessfully());
    const std::shared_ptr<AudioClip> clip = loading.GetResult();
    EXPECT_NEAR(clip->Length(), half, 0.01);

    SleepTimeoutManager sleep(h.device);
    Platform::Scene scene(h.loop);
    AudioPlayer player(sleep, engine, scene);
    player.Initialize();
    int endings = 0;
    const Platform::Subscription ended = player.OnPlaybackEnded().Subscribe([&] { ++endings; });
    player.Play(clip, 0.0f);
    // The player is ticked inside the condition, so it advances with every poll.
    ASSERT_TRUE(WaitUntil([&] {
        player.Tick();
        return endings > 0;
    }));
    // At the end the position is the clip's own shortened length, not the episode's.
    EXPECT_EQ(player.PlaybackPosition(), static_cast<float>(clip->Length()));
    player.Dispose();
}

} // namespace
} // namespace Orvane::Media
