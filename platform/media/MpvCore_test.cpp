#include <gtest/gtest.h>

#include <mpv/client.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devserver/ToneWav.h"
#include "platform/media/MpvCore.h"
#include "platform/media/audio/MpvClipStreams.h"

namespace Platform {
namespace {

// mpv's scripts are loaded before a core's first file: a core that has loaded one has none
// running, so none can hold up its loads.
TEST(MpvCoreTest, ACoreRunsNoScriptsOfMpvsOwn)
{
    MpvClipStreams streams;
    MpvCore core({{"ao", "null"}, {"vid", "no"}, {"pause", "yes"}}, false);
    ASSERT_TRUE(core.IsValid());
    ASSERT_TRUE(streams.AddTo(core.Handle()));
    const std::string wav = Quillora::DevServer::ToneWav(1, 440);
    core.Command({"loadfile", streams.Add(std::make_shared<const std::vector<std::uint8_t>>(wav.begin(), wav.end())),
                  "replace"});
    bool loaded = false;
    for (int i = 0; i < 3000 && !loaded; ++i)
        loaded = mpv_wait_event(core.Handle(), 0.01)->event_id == MPV_EVENT_FILE_LOADED;
    ASSERT_TRUE(loaded);
    for (const char* script : {"stats", "console", "auto_profiles", "osc"}) {
        SCOPED_TRACE(script);
        const char* message[] = {"script-message-to", script, "ping", nullptr};
        EXPECT_LT(mpv_command(core.Handle(), message), 0);
    }
}

} // namespace
} // namespace Platform
