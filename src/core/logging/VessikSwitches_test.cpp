// A file built with every switch on, as a developer build would be.
#define LOG_MESSAGES
#define LOG_WARNINGS
#define LOG_ERRORS
#include "src/core/logging/Vessik.h"
#include "platform/runtime/ScopedSwitch.h"

#include <gtest/gtest.h>

#include <vector>

namespace Orvane::Logging {
namespace {

// The enabled macros call Emit directly, so this holds whatever switches the library itself was
// built with.
TEST(VessikSwitchesTest, EnabledMacrosLogWithTheirType)
{
    auto quiet = Platform::QuietDefaultLogSink();
    std::vector<std::pair<Platform::LogType, std::string>> seen;
    // Handlers run on the logging thread before the macro returns, so the vector needs no lock and
    // keeps the order of the calls.
    auto event = Vessik::SubscribeLogMessageReceived(
        [&](Platform::LogType type, const std::string& message, const std::string& channel) {
            seen.emplace_back(type, "[" + channel + "] " + message);
        });

    VESSIK_LOG("info", "A");
    // Without a channel argument, Emit's default applies, which gives the "[DefaultLogChannel]"
    // prefix expected below.
    VESSIK_LOG_WARNING("warning");
    VESSIK_LOG_ERROR("error", "B");

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(Platform::LogType::Log, std::string("[A] info")));
    EXPECT_EQ(seen[1], std::make_pair(Platform::LogType::Warning, std::string("[DefaultLogChannel] warning")));
    EXPECT_EQ(seen[2], std::make_pair(Platform::LogType::Error, std::string("[B] error")));
}

} // namespace
} // namespace Orvane::Logging
