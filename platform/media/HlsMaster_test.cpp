/*
 * Runs the playlist reader on small texts: one master playlist with its expected fields, several
 * texts that must be refused, and the segment list of a media playlist.
 */
#include <gtest/gtest.h>

#include "platform/media/HlsMaster.h"

namespace Platform {
namespace {

TEST(HlsMasterTest, ReadsVariantsRenditionsAndSubtitlesWithAbsoluteAddresses)
{
    // Mixes CRLF and LF endings, a comma inside a quoted name, attributes in a different order,
    // and relative, host-rooted and absolute addresses.
    const char* text =
        "#EXTM3U\r\n"
        "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"Español, es\",LANGUAGE=\"es\",URI=\"a/es.m3u8\"\n"
        "#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"s\",NAME=\"English\",LANGUAGE=\"en\",URI=\"/subs/en.m3u8\"\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=900000,RESOLUTION=540x960,CODECS=\"avc1,mp4a\",AUDIO=\"a\"\n"
        "v540/index.m3u8\n"
        "#EXT-X-STREAM-INF:RESOLUTION=270x480,BANDWIDTH=400000\n"
        "https://cdn.example/v270.m3u8\n";
    const auto master = HlsMaster::Parse(text, "http://host:1/content/video/7/master.m3u8?t=1");
    ASSERT_TRUE(master);
    ASSERT_EQ(master->variants.size(), 2u);
    EXPECT_EQ(master->variants[0].width, 540);
    EXPECT_EQ(master->variants[0].height, 960);
    EXPECT_EQ(master->variants[0].bandwidth, 900000);
    // Relative to the base's folder, with the query ?t=1 gone.
    EXPECT_EQ(master->variants[0].uri, "http://host:1/content/video/7/v540/index.m3u8");
    EXPECT_EQ(master->variants[1].width, 270);
    EXPECT_EQ(master->variants[1].uri, "https://cdn.example/v270.m3u8");
    ASSERT_EQ(master->audio.size(), 1u);
    EXPECT_EQ(master->audio[0].name, "Español, es");
    EXPECT_EQ(master->audio[0].language, "es");
    EXPECT_EQ(master->audio[0].uri, "http://host:1/content/video/7/a/es.m3u8");
    ASSERT_EQ(master->subtitles.size(), 1u);
    EXPECT_EQ(master->subtitles[0].uri, "http://host:1/subs/en.m3u8");
}

TEST(HlsMasterTest, RefusesWhatIsNoMasterPlaylist)
{
    // In turn: empty text, text that is no playlist, a media playlist without master tags, and a
    // variant tag under a header lacking its '#'.
    for (const char* text : {"", "{\"data\": [", "#EXTM3U\n#EXTINF:2.0,\nseg0.ts\n", "EXTM3U\n#EXT-X-STREAM-INF:\nx"})
        EXPECT_FALSE(HlsMaster::Parse(text, "http://h/m.m3u8")) << text;
    EXPECT_EQ(HlsMaster::MediaSegments("#EXTM3U\n#EXTINF:10.0,\nsubs_en.vtt\n#EXT-X-ENDLIST\n", "http://h/v/s.m3u8"),
              std::vector<std::string>{"http://h/v/subs_en.vtt"});
    // Without the header even a line that looks like a segment is ignored.
    EXPECT_TRUE(HlsMaster::MediaSegments("not a playlist\nseg.ts", "http://h/s.m3u8").empty());
}

} // namespace
} // namespace Platform
