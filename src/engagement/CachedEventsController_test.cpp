/*
 * Exercises the event cache through the whole analytics harness: events are queued before the
 * start, a focus loss or a disposal writes them to disk, and a second controller over the same
 * folder replays them. The fake clock decides the age of the file, and the recorded events of the
 * fake services show what was delivered. Damaged files are written by hand to check that they are
 * set aside and logged once.
 */
#include "src/engagement/AnalyticsHarness_testsupport.h"

#include "platform/device/AtomicFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace Orvane::Analytics::Testing {
namespace {

using Platform::Sdk::AnalyticsValue;
// Clock reading, in Unix milliseconds, at which the file is saved; the expected JSON below repeats
// the number, so both must change together.
constexpr std::int64_t WrittenAt = 1'750'000'000'000;

// Spelled out instead of using the controller's constants, so renaming the folder or file there
// makes these tests fail.
std::filesystem::path CacheFile(AnalyticsHarness& harness)
{
    return harness.identity.h.folders.PersistentDataPath() / "Analytics" / "CachedEvents.json";
}

nlohmann::json ReadCache(AnalyticsHarness& harness)
{
    // A missing file is read as JSON null, so a comparison fails with a readable difference
    // instead of an exception.
    return nlohmann::json::parse(Platform::ReadWholeFile(CacheFile(harness)).value_or("null"));
}

// A run that queued two events and lost focus before analytics started.
void WriteCacheOfARun(AnalyticsHarness& harness)
{
    // The clock has to be set before the focus loss, because the timestamp is taken when the file
    // is written.
    harness.time.SetUnixMilliseconds(WrittenAt);
    harness.analytics->SendEvent("screen_open", "screen_id", "app_loading");
    // Differs from the first event in every stored field: a single service, isClear set, and a
    // number and a date as values.
    harness.analytics->SendEvent("consent", AnalyticsOptions::FirebaseEvent, true,
                                 {{"count", 3}, {"at", DateTime(2025, 6, 15, 12, 0, 0, 0, DateTimeKind::Utc)}});
    harness.focus.Invoke(false);
}

TEST(CachedEventsController, AFocusLossBeforeStartWritesTheQueueInItsFileShapeAndKeepsTheQueue)
{
    AnalyticsHarness harness;
    harness.focus.Invoke(false);
    EXPECT_FALSE(std::filesystem::exists(CacheFile(harness))) << "nothing queued, nothing written";

    WriteCacheOfARun(harness);
    // Item3 is the numeric value of the options: 3 for the event sent with the default, 1 for
    // FirebaseEvent.
    const nlohmann::json expected = nlohmann::json::parse(R"({"timestamp":1750000000000,"cachedEventsData":[
        {"Item1":"screen_open","Item2":false,"Item3":3,"Item4":[{"key":"screen_id","value":"app_loading"}]},
        {"Item1":"consent","Item2":true,"Item3":1,"Item4":[{"key":"count","value":3},
                                                         {"key":"at","value":"2025-06-15T12:00:00Z"}]}]})");
    EXPECT_EQ(ReadCache(harness), expected);
    // Comparing parsed JSON ignores layout, so the single-line form needs its own check.
    EXPECT_EQ(Platform::ReadWholeFile(CacheFile(harness))->find('\n'), std::string::npos) << "no indentation";
    // Saving copies the queue and does not drain it.
    EXPECT_EQ(harness.analytics->CachedEvents().CachedEventsToSend().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(CacheFile(harness).string() + ".tmp"));

    // Focus coming back, and any focus change after the start, leave the file alone.
    std::filesystem::remove(CacheFile(harness));
    harness.focus.Invoke(true);
    EXPECT_FALSE(std::filesystem::exists(CacheFile(harness)));
    ASSERT_TRUE(harness.Start());
    harness.analytics->SendEvent("after_start");
    harness.focus.Invoke(false);
    EXPECT_FALSE(std::filesystem::exists(CacheFile(harness)));
}

TEST(CachedEventsController, TheNextRunReplaysAFileUpToAnHourOldAndDeletesItEitherWay)
{
    struct Case {
        std::int64_t age;
        bool replayed;
    };
    // The limit is inclusive: exactly one hour is replayed, one millisecond more is not.
    for (const Case& c : {Case{0, true}, Case{3'600'000, true}, Case{3'600'001, false}}) {
        AnalyticsHarness harness;
        // The balance is 10 when the events are queued and 90 when they are delivered, so the
        // coin_balance found below tells which moment the common parameters come from.
        harness.SetAccount(10);
        WriteCacheOfARun(harness);
        ASSERT_TRUE(std::filesystem::exists(CacheFile(harness)));

        // Stands for the next run: a new controller that knows the earlier events only from the
        // file.
        harness.Create();
        harness.SetAccount(90);
        harness.time.SetUnixMilliseconds(WrittenAt + c.age);
        ASSERT_TRUE(harness.Start());

        EXPECT_FALSE(std::filesystem::exists(CacheFile(harness))) << c.age;
        // With the file gone the folder is empty, so loading removes it too.
        EXPECT_FALSE(std::filesystem::exists(CacheFile(harness).parent_path())) << c.age;
        const auto& events = harness.sdk.analytics.events;
        if (!c.replayed) {
            // Holds only as long as the start sends no events of its own to this service.
            EXPECT_TRUE(events.empty()) << c.age;
            continue;
        }
        ASSERT_EQ(events.size(), 2u) << c.age;
        EXPECT_EQ(events[0].name, "screen_open");
        EXPECT_EQ(events[0].parameters.at("screen_id"), AnalyticsValue(std::string("app_loading")));
        // Common parameters of the moment of delivery.
        EXPECT_EQ(events[0].parameters.at("coin_balance"), AnalyticsValue(std::string("90")));
        // Restored values come back as a JSON reader gives them: a whole number as a 64-bit
        // integer, a date text as a date-time; isClear and options are kept.
        EXPECT_EQ(events[1].name, "consent");
        // The event was queued with isClear, so it arrives with its own two parameters and no
        // common ones such as coin_balance.
        EXPECT_EQ(events[1].parameters.size(), 2u);
        EXPECT_EQ(events[1].parameters.at("count"), AnalyticsValue(std::int64_t{3}));
        // The service's date format proves the text was restored as a date-time; a plain string
        // would have arrived as 2025-06-15T12:00:00Z.
        EXPECT_EQ(events[1].parameters.at("at"), AnalyticsValue(std::string("06/15/2025 12:00:00")));
        EXPECT_EQ(harness.attribution.events.size(), 1u) << "the second event was for the event analytics only";
    }
}

TEST(CachedEventsController, ADamagedFileIsSetAsideWithOneLogLineAndTheQueueGoesOn)
{
    AnalyticsHarness harness;
    std::filesystem::create_directories(CacheFile(harness).parent_path());
    // Cut off inside a string, so the parser itself fails before any field is read.
    const std::string damaged = R"({"timestamp":1750000000000,"cachedEventsData":[{"Item1":"scr)";
    ASSERT_TRUE(Platform::WriteFileAtomically(CacheFile(harness), damaged));

    ErrorLines errors;
    // The file is read on first use of the queue, so this call, not the creation of the harness,
    // produces the log line.
    harness.analytics->SendEvent("ghost_user_created");
    const std::vector<std::string> lines = errors.On("CachedEventsController");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Error while reading CachedEventsStorage. Exception: ", 0), 0u) << lines[0];
    const std::filesystem::path aside = CacheFile(harness).parent_path() / "CachedEvents.damaged.json";
    EXPECT_EQ(Platform::ReadWholeFile(aside), damaged);

    // The queue works on: saved over a fresh file, the damaged one untouched.
    harness.focus.Invoke(false);
    EXPECT_EQ(ReadCache(harness)["cachedEventsData"].size(), 1u);
    EXPECT_EQ(Platform::ReadWholeFile(aside), damaged);
    ASSERT_TRUE(harness.Start());
    ASSERT_EQ(harness.sdk.analytics.events.size(), 1u);
    EXPECT_EQ(harness.sdk.analytics.events[0].name, "ghost_user_created");
    // Still one line after a save and a start: the failed load was not repeated.
    EXPECT_EQ(errors.On("CachedEventsController").size(), 1u);
}

TEST(CachedEventsController, FilesOfTheWrongShapeCountAsDamaged)
{
    // In order: no JSON at all, two documents without the expected members, a timestamp of the
    // wrong type, and a parameter value that is an object. The last file has a very old timestamp,
    // yet it counts as damaged and not as expired, because parsing comes before the age check.
    for (const char* text : {"", "null", "[]", R"({"timestamp":"soon","cachedEventsData":[]})",
                             R"({"timestamp":1,"cachedEventsData":[{"Item1":"a","Item2":false,"Item3":3,
                                 "Item4":[{"key":"k","value":{"nested":1}}]}]})"}) {
        AnalyticsHarness harness;
        std::filesystem::create_directories(CacheFile(harness).parent_path());
        ASSERT_TRUE(Platform::WriteFileAtomically(CacheFile(harness), text));
        ErrorLines errors;
        EXPECT_TRUE(harness.analytics->CachedEvents().CachedEventsToSend().empty()) << text;
        EXPECT_EQ(errors.On("CachedEventsController").size(), 1u) << text;
    }
}

TEST(CachedEventsController, ASceneReloadBeforeStartWritesTheQueue)
{
    AnalyticsHarness harness;
    harness.analytics->SendEvent("ghost_user_created");
    // Disposing writes the queue without any focus change.
    harness.analytics->Dispose();
    EXPECT_EQ(ReadCache(harness)["cachedEventsData"][0]["Item1"], "ghost_user_created");
}

} // namespace
} // namespace Orvane::Analytics::Testing
