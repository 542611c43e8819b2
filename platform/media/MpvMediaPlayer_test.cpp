#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "platform/media/MpvCore.h"
#include "platform/media/MpvMediaPlayer.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Texture.h"
#include "platform/runtime/Loop.h"

namespace Platform {
namespace {

// Before any player of this file makes its core.
const bool AudioOff = (MpvCore::SetAudioOutput("null"), true);

// The real player against the development back end's show. Waits are on the player's own
// events with a generous bound: mpv decodes in real time.
class MpvMediaPlayerTest : public ::testing::Test {
protected:
    static constexpr double Bound = 30000;

    void SetUp() override
    {
        ASSERT_TRUE(AudioOff);
        server.Start();
        httplib::Client client("127.0.0.1", server.Port());
        auto toon = client.Get("/api/v2/toons/toons/21?include=episodes");
        ASSERT_TRUE(toon);
        const nlohmann::json episodes = nlohmann::json::parse(toon->body)["data"]["episodes"];
        ASSERT_FALSE(episodes.empty());
        episodePath = "/content/video/" + std::to_string(episodes[0]["id"].get<int>());
        subscription = player.Events().Subscribe([this](IMediaPlayer& sender, MediaEvent event) {
            events.push_back(event);
            if (event.type == MediaEventType::FinishedSeeking)
                seekedTo.push_back(sender.Info()->CurrentTime());
        });
    }
    void TearDown() override { server.Stop(); }

    std::string Url(const std::string& file) const { return server.BaseUrl() + episodePath + "/" + file; }
    int Count(MediaEventType type) const
    {
        int n = 0;
        for (const MediaEvent& event : events)
            n += event.type == type ? 1 : 0;
        return n;
    }
    bool WaitFor(MediaEventType type, int count = 1)
    {
        return loop.RunUntil([&] { return Count(type) >= count || Count(MediaEventType::Error) > 0; }, Bound) &&
               Count(type) >= count;
    }
    void AddFault(const nlohmann::json& rule)
    {
        httplib::Client client("127.0.0.1", server.Port());
        ASSERT_EQ(client.Post("/_control/faults", rule.dump(), "application/json")->status, 201);
    }

    Loop loop{ClockMode::Manual};
    HttpClient http{loop};
    Quillora::DevServer::DevServer server{{}};
    std::string episodePath;
    MpvMediaPlayer player{&http};
    std::vector<MediaEvent> events;
    std::vector<double> seekedTo; // the position at each finished seek
    Subscription subscription;
};

TEST_F(MpvMediaPlayerTest, PlaysTheShowWithItsVariantsTracksAndCues)
{
    EXPECT_EQ(player.Control(), nullptr);
    EXPECT_EQ(player.Info(), nullptr);
    player.OpenMedia(Url("master.m3u8"), false);
    ASSERT_TRUE(loop.RunUntil([&] { return player.Info() != nullptr || !events.empty(); }, Bound));
    ASSERT_NE(player.Info(), nullptr);
    EXPECT_EQ(player.Variants(), (std::vector<QualityVariant>{{540, false}, {270, false}}));
    EXPECT_EQ(player.AudioTracks(), (std::vector<AudioTrack>{{"English", "en"}, {"Español", "es"}}));
    EXPECT_EQ(player.TextTracks(), (std::vector<TextTrack>{{"en"}}));
    EXPECT_TRUE(player.SelectedVariant().isAutomatic);

    ASSERT_TRUE(player.SetActiveTextTrack(0));
    player.Control()->Play();
    ASSERT_TRUE(WaitFor(MediaEventType::Started));
    ASSERT_TRUE(WaitFor(MediaEventType::FirstFrameReady));
    ASSERT_NE(player.DisplayTexture(), nullptr);

    // The cue shows from 0.5 to 2.5 s.
    double cueShown = -1;
    double cueGone = -1;
    ASSERT_TRUE(loop.RunUntil(
        [&] {
            const double now = player.Info()->CurrentTime();
            if (cueShown < 0 && player.CurrentCue() == "First cue")
                cueShown = now;
            if (cueShown >= 0 && cueGone < 0 && player.CurrentCue().empty())
                cueGone = now;
            return cueGone >= 0;
        },
        Bound));
    EXPECT_NEAR(cueShown, 0.5, 0.25);
    EXPECT_NEAR(cueGone, 2.5, 0.25);
    EXPECT_EQ(player.ActiveTextTrack(), std::optional<std::size_t>(0));

    // Picks made while playing take effect.
    ASSERT_TRUE(player.SelectVariant(270));
    ASSERT_TRUE(player.SetActiveAudioTrack(1));
    ASSERT_TRUE(loop.RunUntil(
        [&] { return player.SelectedVariant().width == 270 && player.ActiveAudioTrack() == std::size_t{1}; }, Bound));
    EXPECT_FALSE(player.SelectedVariant().isAutomatic);

    player.Control()->SetPlaybackRate(1.5);
    ASSERT_TRUE(loop.RunUntil([&] { return player.Control()->PlaybackRate() == 1.5; }, Bound));
    // A track switch seeks too: the one to look at is the seek that lands on 5 (the first position
    // reported after it may be a frame or two later).
    seekedTo.clear();
    player.Control()->SeekFast(5);
    ASSERT_TRUE(loop.RunUntil(
        [&] { return std::any_of(seekedTo.begin(), seekedTo.end(), [](double t) { return std::abs(t - 5.0) < 0.1; }); },
        Bound));

    ASSERT_TRUE(WaitFor(MediaEventType::FinishedPlaying));
    for (const TimeRange& range : player.Info()->BufferedRanges()) {
        EXPECT_GE(range.start, 0.0);
        EXPECT_LE(range.end, 10.1);
    }
    EXPECT_FALSE(player.Info()->BufferedRanges().empty());
    loop.RunFrames(5);
    EXPECT_EQ(Count(MediaEventType::FinishedPlaying), 1);
    EXPECT_EQ(Count(MediaEventType::Error), 0);
}

// The app draws the cue over the picture itself: mpv reports the cue's text but leaves the
// picture as it is without one, or the cue would show twice.
TEST_F(MpvMediaPlayerTest, ACueIsReportedButNeverDrawnIntoThePicture)
{
    player.OpenMedia(Url("master.m3u8"), false);
    ASSERT_TRUE(WaitFor(MediaEventType::FirstFrameReady));
    const auto shownPixels = [&] {
        const std::span<const std::uint8_t> shown = player.DisplayTexture()->Pixels();
        return std::vector<std::uint8_t>(shown.begin(), shown.end());
    };
    const std::vector<std::uint8_t> firstFrame = shownPixels();
    // The frame at 1 s (inside the first cue), once the seek has landed and that frame arrived:
    // the opening frame may still be drawn again meanwhile.
    const auto frameAtOneSecond = [&](std::optional<std::size_t> text, const std::string& cue) {
        std::vector<std::uint8_t> pixels;
        EXPECT_TRUE(player.SetActiveTextTrack(text));
        const std::uint64_t before = player.DisplayTexture()->ContentVersion();
        const int seeks = Count(MediaEventType::FinishedSeeking);
        player.Control()->SeekFast(1.0);
        const bool arrived = loop.RunUntil(
            [&] {
                return Count(MediaEventType::FinishedSeeking) > seeks &&
                       player.DisplayTexture()->ContentVersion() > before && player.CurrentCue() == cue &&
                       shownPixels() != firstFrame;
            },
            Bound);
        EXPECT_TRUE(arrived) << "cue '" << player.CurrentCue() << "'";
        if (arrived)
            pixels = shownPixels();
        return pixels;
    };
    const std::vector<std::uint8_t> withCue = frameAtOneSecond(0, "First cue");
    const std::vector<std::uint8_t> withoutText = frameAtOneSecond(std::nullopt, "");
    ASSERT_FALSE(withCue.empty());
    EXPECT_TRUE(withCue == withoutText) << "the cue is drawn into the picture";
    EXPECT_EQ(Count(MediaEventType::Error), 0);
}

// A prepared player has shown its one frame and sat paused; the second before it plays holds no
// frames, which must not read as a stalled stream once it plays.
TEST_F(MpvMediaPlayerTest, APreparedPlayerThatStartsPlayingIsNotStalled)
{
    player.OpenMedia(Url("master.m3u8"), false);
    ASSERT_TRUE(WaitFor(MediaEventType::FirstFrameReady));
    ASSERT_TRUE(loop.RunUntil([&] { return player.Info()->IsPrepared(); }, Bound));
    ASSERT_FALSE(player.Control()->IsPlaying());
    player.Control()->Play();
    ASSERT_TRUE(loop.RunUntil([&] { return player.Control()->IsPlaying(); }, Bound));
    EXPECT_GT(player.Info()->DisplayRate(), 1.0f);
    EXPECT_EQ(Count(MediaEventType::Stalled), 0);
}

TEST_F(MpvMediaPlayerTest, BadInputEndsInTheRightErrorOrPlaysOn)
{
    // Only the network is opened; an empty address is no media at all.
    for (const char* url : {"file:///etc/passwd", "lavfi://testsrc"}) {
        events.clear();
        player.OpenMedia(url, true);
        loop.RunFrames(2);
        EXPECT_EQ(events, (std::vector<MediaEvent>{{MediaEventType::Error, MediaErrorCode::LoadFailed}})) << url;
    }
    events.clear();
    player.OpenMedia("", true);
    loop.RunFrames(5);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(player.DisplayTexture(), nullptr);
    EXPECT_EQ(player.Control(), nullptr);

    events.clear();
    player.OpenMedia(server.BaseUrl() + "/content/video/999999/master.m3u8", true);
    ASSERT_TRUE(loop.RunUntil([&] { return !events.empty(); }, Bound));
    EXPECT_EQ(events.front(), (MediaEvent{MediaEventType::Error, MediaErrorCode::LoadFailed}));

    AddFault({{"path", episodePath + "/master.m3u8"}, {"malformed", true}, {"times", 1}});
    events.clear();
    player.OpenMedia(Url("master.m3u8"), true);
    ASSERT_TRUE(loop.RunUntil([&] { return !events.empty(); }, Bound));
    EXPECT_EQ(events.front(), (MediaEvent{MediaEventType::Error, MediaErrorCode::DecodeFailed}));

    // A segment cut in half: playback goes on to the end; unknown picks change nothing.
    for (const char* segment : {"v540/seg1.ts", "v270/seg1.ts"}) {
        const auto size = std::filesystem::file_size(std::string(QUILLORA_VIDEO_FIXTURE_DIR) + "/hls/" + segment);
        AddFault({{"path", episodePath + "/" + segment}, {"truncate", size / 2}});
    }
    events.clear();
    player.OpenMedia(Url("master.m3u8"), true);
    ASSERT_TRUE(WaitFor(MediaEventType::Started));
    EXPECT_FALSE(player.SelectVariant(123));
    EXPECT_FALSE(player.SetActiveAudioTrack(7));
    EXPECT_FALSE(player.SetActiveTextTrack(3));
    EXPECT_TRUE(player.SelectedVariant().isAutomatic);
    // Into the cut segment, at a pace that keeps the test short.
    player.Control()->SetPlaybackRate(4);
    player.Control()->SeekFast(2.5);
    ASSERT_TRUE(WaitFor(MediaEventType::FinishedPlaying));
    EXPECT_EQ(Count(MediaEventType::Error), 0);
}

} // namespace
} // namespace Platform
