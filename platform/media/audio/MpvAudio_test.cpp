/*
 * Loads audio clips and plays them through the real engine, HTTP client and libmpv, with a
 * development server started anew for each test. The fixture asks that server for one episode and
 * keeps its file's URL and expected length; Load then runs the frame loop until a request ends.
 * Playback tests build tones in memory and download nothing. Faults posted to the server bend the
 * transfers, and the pitch test measures a WAV file that mpv itself wrote.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "devserver/ToneWav.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/media/audio/AudioClip.h"
#include "platform/media/audio/AudioMixerGroup.h"
#include "platform/media/audio/MpvAudioEngine.h"
#include "platform/media/audio/MpvAudioSource.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Loop.h"

namespace Platform {
namespace {

// The real audio against the development back end. Waits are bounded generously: mpv works in
// real time, though the outputs here run untimed.
class MpvAudioTest : public ::testing::Test {
protected:
    // The limit for every RunUntil here. Tests that wait on a source assert its return value, so a
    // wait that runs out fails there.
    static constexpr double Bound = 30000;

    void SetUp() override
    {
        server.Start();
        httplib::Client client("127.0.0.1", server.Port());
        auto episodes = client.Get("/api/v2/toons/27/episodes?fields=metadata");
        // A fatal failure in SetUp makes gtest skip the test body but still call TearDown, so the
        // server is stopped either way.
        ASSERT_TRUE(episodes);
        const nlohmann::json first = nlohmann::json::parse(episodes->body)["data"][0];
        episodeSeconds = first["metadata"]["audioDurations"][0]["max_position"].get<int>();
        url = server.BaseUrl() + "/content/audio/" + std::to_string(first["id"].get<int>()) + "_en.wav";
    }
    void TearDown() override { server.Stop(); }

    // The ASSERT inside leaves only this helper: after a refused rule the calling test still runs
    // on.
    void AddFault(const nlohmann::json& rule)
    {
        httplib::Client client("127.0.0.1", server.Port());
        ASSERT_EQ(client.Post("/_control/faults", rule.dump(), "application/json")->status, 201);
    }

    // Sends the request and runs frames until it is done, noting its progress in every frame.
    std::unique_ptr<IAudioClipRequest> Load(const std::string& address)
    {
        auto request = engine.GetAudioClip(address, AudioType::Unknown);
        request->Send();
        progress.clear();
        loop.RunUntil(
            [&] {
                // Noted before the done check, so the frame that sees the request finished also
                // leaves its final value as the last entry.
                progress.push_back(request->DownloadProgress());
                return request->IsDone();
            },
            Bound);
        // Also returned when the wait ran out, so callers have to check IsDone or the result
        // before they use the clip.
        return request;
    }

    // A tone clip made here, without a download.
    static std::shared_ptr<AudioClip> Tone(int seconds, int frequency)
    {
        const std::string wav = Quillora::DevServer::ToneWav(seconds, frequency);
        // The clip is told its length, one channel and 8000 Hz directly, so these must agree with
        // what ToneWav writes.
        return std::make_shared<AudioClip>(std::make_shared<const std::vector<std::uint8_t>>(wav.begin(), wav.end()),
                                           seconds, 1, 8000);
    }

    // The order matters: each member refers to ones above it, and destruction runs backwards, so
    // the engine goes before its HTTP client and the client before its loop.
    Loop loop{ClockMode::Manual};
    HttpClient http{loop};
    Quillora::DevServer::DevServer server{{}};
    MpvAudioEngine engine{http};
    std::string url;
    int episodeSeconds = 0;
    std::vector<float> progress;
};

TEST_F(MpvAudioTest, AnEpisodeFileBecomesAClipWhileItsProgressRisesToOne)
{
    // The limit makes the transfer last over several frames, so some of them see partial progress.
    // At 16000 bytes for a second of sound, a 600-second file would take about 2.4 seconds.
    AddFault({{"path", "/content/audio/*"}, {"bytes_per_second", 4000000}});
    const auto request = Load(url);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result(), AudioRequestResult::Success) << request->Error();
    EXPECT_EQ(request->ResponseCode(), 200);
    ASSERT_NE(request->Clip(), nullptr);
    EXPECT_NEAR(request->Clip()->Length(), episodeSeconds, 0.01);
    EXPECT_EQ(request->Clip()->Channels(), 1);
    EXPECT_EQ(request->Clip()->Frequency(), 8000);
    // Equal neighbours count as sorted, so frames in which nothing arrived do no harm.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float p) { return p > 0.0f && p < 1.0f; }));
    EXPECT_EQ(progress.back(), 1.0f);
}

TEST_F(MpvAudioTest, FailuresEndInTheirOwnKinds)
{
    struct Case {
        const char* name;
        nlohmann::json fault; // null: none
        std::string path; // empty: the episode's file
        std::uint64_t maxBytes;
        AudioRequestResult result;
        long code;
        std::string error; // empty: any
    };
    // A braced list of pairs that each begin with a string becomes a JSON object, which gives the
    // fault rule its shape. "times" is 1 for the dropped transfer because the next case fetches
    // the same file and must not meet that rule again.
    const std::vector<Case> cases{
        {"unknown file", nullptr, "/content/audio/999999_en.wav", MpvAudioEngine::DefaultMaxClipBytes,
         AudioRequestResult::ProtocolError, 404, "HTTP/1.1 404 Not Found"},
        {"text body", nullptr, "/api/v1/tags", MpvAudioEngine::DefaultMaxClipBytes,
         AudioRequestResult::DataProcessingError, 200, "unrecognized file format"},
        {"dropped",
         {{"path", "/content/audio/*"}, {"drop", true}, {"times", 1}},
         "",
         MpvAudioEngine::DefaultMaxClipBytes,
         AudioRequestResult::ConnectionError,
         0,
         ""},
        {"too large", nullptr, "", 4096, AudioRequestResult::DataProcessingError, 0,
         "The audio file is larger than 4096 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.fault.is_null())
            AddFault(c.fault);
        // Set for each case, since they share one engine and a limit would otherwise carry over.
        engine.SetMaxClipBytes(c.maxBytes);
        const auto request = Load(c.path.empty() ? url : server.BaseUrl() + c.path);
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->Result(), c.result);
        EXPECT_EQ(request->ResponseCode(), c.code);
        EXPECT_EQ(request->Clip(), nullptr);
        EXPECT_FALSE(request->Error().empty());
        if (!c.error.empty()) {
            EXPECT_EQ(request->Error(), c.error);
        }
    }
}

TEST_F(MpvAudioTest, AFileCutShortIsAClipOfWhatArrived)
{
    // 44 bytes of header and 32000 of samples: at 8000 samples of two bytes a second, that is two
    // seconds of sound.
    AddFault({{"path", "/content/audio/*"}, {"truncate", 44 + 16000 * 2}});
    const auto request = Load(url);
    ASSERT_EQ(request->Result(), AudioRequestResult::Success) << request->Error();
    EXPECT_NEAR(request->Clip()->Length(), 2.0, 0.05);
}

TEST_F(MpvAudioTest, ASourcePlaysOutStopsAtTheStartAndPlaysAgain)
{
    // The null output throws the samples away and, untimed, does not wait for their duration, so
    // the tone ends quickly.
    MpvAudioSource source({{"ao", "null"}, {"ao-null-untimed", "yes"}});
    source.SetClip(Tone(2, 440));
    EXPECT_FALSE(source.IsPlaying());
    source.SetTime(1.0);
    // No frame has run since SetTime, so the source must answer with the time it was given.
    EXPECT_EQ(source.Time(), 1.0);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    ASSERT_TRUE(loop.RunUntil([&] { return !source.IsPlaying(); }, Bound));
    // Stopping at the end also rewinds, which lets the next Play run the whole clip again.
    EXPECT_EQ(source.Time(), 0.0);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    ASSERT_TRUE(loop.RunUntil([&] { return !source.IsPlaying(); }, Bound));
    // Without a clip the time is zero and Play has no effect.
    source.SetClip(nullptr);
    EXPECT_EQ(source.Time(), 0.0);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

// The player takes a source that stops by itself for a clip played out and moves on.
TEST_F(MpvAudioTest, WithoutASoundOutputThatOpensTheClipPlaysOnSilently)
{
    MpvAudioSource source({{"ao", "alsa"}, {"audio-device", "alsa/quillora-no-such-device"}});
    source.SetClip(Tone(5, 440));
    source.Play();
    // Either outcome ends the wait, so a source that wrongly stops is caught by the next check at
    // once instead of using up the limit.
    ASSERT_TRUE(loop.RunUntil([&] { return source.Time() > 0.3 || !source.IsPlaying(); }, Bound));
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GT(source.Time(), 0.3);
}

// The samples of a WAV file mpv wrote, as 16-bit mono.
std::vector<std::int16_t> ReadSamples(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Chunks start after the 12 bytes of RIFF header. Each has a four-byte tag and a four-byte
    // size, which the loop uses to step to "data"; without such a chunk the result is empty.
    std::size_t at = 12;
    while (at + 8 <= bytes.size() && bytes.compare(at, 4, "data") != 0) {
        std::uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        at += 8 + size;
    }
    std::vector<std::int16_t> samples;
    // Takes everything up to the end of the file, whatever size the chunk declares, and drops a
    // trailing half sample.
    for (std::size_t i = at + 8; i + 1 < bytes.size(); i += 2) {
        std::int16_t sample = 0;
        std::memcpy(&sample, bytes.data() + i, 2);
        samples.push_back(sample);
    }
    return samples;
}

// Cycles per second from the upward zero crossings.
double Frequency(const std::vector<std::int16_t>& samples, int rate)
{
    int crossings = 0;
    // A tone crosses zero upwards once per cycle: 880 crossings in 16000 samples at 8000 Hz give
    // 440.
    for (std::size_t i = 1; i < samples.size(); ++i)
        crossings += samples[i - 1] < 0 && samples[i] >= 0 ? 1 : 0;
    return samples.empty() ? 0.0 : crossings * static_cast<double>(rate) / static_cast<double>(samples.size());
}

TEST_F(MpvAudioTest, AFasterRateKeepsThePitchOnlyWhereTheGroupCancelsIt)
{
    struct Case {
        const char* name;
        bool routed;
        double frequency;
    };
    // Playing 1.5 times faster raises 440 Hz to 660. Only the routed case, whose shift of 1/1.5
    // cancels the speed, stays at 440.
    for (const Case& c : {Case{"through the pitch shifter", true, 440.0}, Case{"bare", false, 660.0}}) {
        SCOPED_TRACE(c.name);
        Testing::TempFolder folder;
        const auto output = folder.Path() / "out.wav";
        AudioMixerGroup group("PitchBendMixer", {{"PitchShift", 1.0f}});
        {
            // The format is fixed to what ReadSamples and Frequency expect: 16-bit mono at 8000
            // Hz.
            MpvAudioSource source({{"ao", "pcm"},
                                   {"ao-pcm-file", output.string()},
                                   {"audio-format", "s16"},
                                   {"audio-channels", "mono"},
                                   {"audio-samplerate", "8000"}});
            source.SetClip(Tone(3, 440));
            source.SetPitch(1.5f);
            if (c.routed) {
                source.SetOutputGroup(&group);
                // Changed after routing, so the source has to follow a change in its group and not
                // just read the value once.
                group.SetFloat("PitchShift", 1.0f / 1.5f);
            }
            source.Play();
            ASSERT_TRUE(loop.RunUntil([&] { return !source.IsPlaying(); }, Bound));
            EXPECT_DOUBLE_EQ(source.AppliedSpeed(), 1.5);
            EXPECT_EQ(source.AppliedPitchCorrection(), c.routed);
        }
        // Read only after the block above has destroyed the source and its core, so mpv has
        // finished and closed the file.
        const std::vector<std::int16_t> samples = ReadSamples(output);
        // Three seconds of clip in two of output.
        EXPECT_NEAR(static_cast<double>(samples.size()) / 8000.0, 2.0, 0.1);
        EXPECT_NEAR(Frequency(samples, 8000), c.frequency, 10.0);
    }
}

} // namespace
} // namespace Platform
