/*
 * Checks the error logging and channel colours of Vessik. Two sinks, the message event and the
 * engine log callback, write into one list, which fixes both the order and the text each of them
 * gets. Other tests drop a subscription, log from a second thread, and ask for colours by name and
 * by hash, including from eight threads at once.
 */
#include "src/core/logging/Vessik.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/ScopedSwitch.h"

#include <gtest/gtest.h>

#include <limits>
#include <mutex>
#include <regex>
#include <set>
#include <thread>
#include <vector>

namespace Orvane::Logging {
namespace {

struct Captured {
    Platform::LogType type;
    std::string message;
    std::string channel;
};

TEST(VessikTest, ErrorRaisesTheEventThenWritesTheChannelLine)
{
    auto quiet = Platform::QuietDefaultLogSink();
    std::vector<std::string> order;
    auto event = Vessik::SubscribeLogMessageReceived(
        [&](Platform::LogType type, const std::string& message, const std::string& channel) {
            EXPECT_EQ(type, Platform::LogType::Error);
            order.push_back("event " + channel + " " + message);
        });
    auto engine =
        Platform::EngineLog::AddCallback([&](const std::string& message, const std::string&, Platform::LogType type) {
            EXPECT_EQ(type, Platform::LogType::Error);
            order.push_back("engine " + message);
        });

    // Each call must add two entries: the event gets channel and message apart, then the engine
    // gets one line with the channel in brackets.
    Vessik::LogError("Unable to load", "LocalStorage");
    // Given an exception and no channel, the message is its what() text and the channel is
    // DefaultLogChannel.
    Vessik::LogError(std::runtime_error("broken"));

    EXPECT_EQ(order,
              (std::vector<std::string>{"event LocalStorage Unable to load", "engine [LocalStorage] Unable to load",
                                        "event DefaultLogChannel broken", "engine [DefaultLogChannel] broken"}));
}

TEST(VessikTest, ResetSubscriptionStopsTheEvent)
{
    auto quiet = Platform::QuietDefaultLogSink();
    int calls = 0;
    auto event = Vessik::SubscribeLogMessageReceived(
        [&](Platform::LogType, const std::string&, const std::string&) { ++calls; });
    Vessik::LogError("one");
    event.Reset();
    Vessik::LogError("two");
    EXPECT_EQ(calls, 1);
}

TEST(VessikTest, AnotherThreadLogsWhileTheMainThreadRunsALoop)
{
    auto quiet = Platform::QuietDefaultLogSink();
    Platform::Loop loop;
    std::mutex mutex;
    std::vector<std::string> seen;
    auto event = Vessik::SubscribeLogMessageReceived(
        [&](Platform::LogType, const std::string& message, const std::string& channel) {
            std::lock_guard lock(mutex);
            seen.push_back(channel + " " + message);
        });
    std::thread worker([] { Vessik::LogError("decoded off the main thread", "Worker"); });
    // Joining first makes the unlocked read of seen below valid. No frame of the loop has run by
    // then, so delivery must not depend on one.
    worker.join();
    EXPECT_EQ(seen, std::vector<std::string>{"Worker decoded off the main thread"});
}

TEST(VessikTest, ColorStringsAreStableHexAndSafeForTheSmallestHash)
{
    const auto color = Vessik::GetColorStringFor("ManagersContainerCreator");
    EXPECT_TRUE(std::regex_match(color, std::regex("[0-9A-F]{6}"))) << color;
    EXPECT_EQ(Vessik::GetColorStringFor("ManagersContainerCreator"), color);

    // Hue 0 and hue 1 are both red at saturation 0.7.
    EXPECT_EQ(Vessik::GetColorStringForHash(0), "FF4D4D");
    // The smallest 32-bit value has no positive counterpart in 32 bits, so plainly negating it
    // would overflow; it must still give a colour.
    EXPECT_EQ(Vessik::GetColorStringForHash(std::numeric_limits<std::int32_t>::min()), "FF4D4D");
    // A third of the circle is green; sign does not matter.
    EXPECT_EQ(Vessik::GetColorStringForHash(715827883), "4DFF4D");
    // 715827883 is about a third of 2^31, hence pure green; the other two channels stay at 0.3 of
    // 255, which is 4D.
    EXPECT_EQ(Vessik::GetColorStringForHash(-715827883), "4DFF4D");
}

TEST(VessikTest, ColorStringsFromManyThreadsAgree)
{
    std::vector<std::thread> threads;
    std::vector<std::string> colors(8);
    // The vector already has its eight elements, so no thread moves it, and each thread writes
    // only its own index, captured by value.
    for (std::size_t i = 0; i < colors.size(); ++i)
        threads.emplace_back([&colors, i] {
            for (int n = 0; n < 200; ++n)
                Vessik::GetColorStringFor("Channel" + std::to_string(n));
            colors[i] = Vessik::GetColorStringFor("Shared");
        });
    for (auto& thread : threads)
        thread.join();
    // Eight equal strings collapse to one set entry; a single differing result would make the size
    // 2.
    EXPECT_EQ(std::set<std::string>(colors.begin(), colors.end()).size(), 1u);
}

} // namespace
} // namespace Orvane::Logging
