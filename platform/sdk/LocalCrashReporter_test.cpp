/*
 * Checks the crash reporter by writing through it and parsing its file back with `ReadLines`, so
 * the tests judge what is on disk. One test covers the record kinds and awkward text, one covers
 * many threads writing at once, and one lets a process die and reads what it left behind.
 */
#include "platform/sdk/LocalCrashReporter.h"

#include "platform/device/TempFolder_testsupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

using namespace Platform::Sdk;
using nlohmann::json;
using Platform::Testing::TempFolder;

namespace {

// Gives one parsed value per line, in file order; a file that cannot be opened gives an empty
// vector.
std::vector<json> ReadLines(const std::filesystem::path& file)
{
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(json::parse(line)); // throws on a torn or invalid line
    return lines;
}

} // namespace

TEST(LocalCrashReporter, WritesEachReportAsOneJsonLine)
{
    TempFolder folder;
    LocalCrashReporter reporter(folder / "crashlytics.jsonl");
    reporter.Log("[Client] Unable to load \"titles\"\nsecond line");
    reporter.RecordException("QuilloraException", "[Client] boom", "at Client::Send\nat Main");
    reporter.SetUserId("1234");
    // The byte 0xff never occurs in valid UTF-8, so this message cannot go into JSON as it is.
    reporter.Log("bad bytes \xff here");

    const auto lines = ReadLines(reporter.FilePath());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["kind"], "log");
    EXPECT_EQ(lines[0]["message"], "[Client] Unable to load \"titles\"\nsecond line");
    EXPECT_EQ(lines[1]["kind"], "exception");
    EXPECT_EQ(lines[1]["type"], "QuilloraException");
    EXPECT_EQ(lines[1]["message"], "[Client] boom");
    EXPECT_EQ(lines[1]["stackTrace"], "at Client::Send\nat Main");
    EXPECT_EQ(lines[2]["kind"], "user_id");
    EXPECT_EQ(lines[2]["userId"], "1234");
    EXPECT_EQ(lines[3]["kind"], "log"); // invalid UTF-8 is replaced, not lost
    for (const auto& line : lines)
        EXPECT_TRUE(line.contains("time"));
}

TEST(LocalCrashReporter, ReportsFromManyThreadsStayWhole)
{
    TempFolder folder;
    LocalCrashReporter reporter(folder / "crashlytics.jsonl");
    std::vector<std::thread> threads;
    threads.reserve(8);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&reporter, t] {
            // Each thread repeats its own letter, 'a' to 'h', and 8 threads of 50 reports must
            // give 400 lines. Mixed writes would break the parsing or the count.
            for (int i = 0; i < 50; ++i)
                reporter.RecordException("QuilloraException", std::string(200, static_cast<char>('a' + t)), "trace");
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(ReadLines(reporter.FilePath()).size(), 400u);
}

TEST(LocalCrashReporterDeathTest, AnUncaughtExceptionIsReportedAsFatal)
{
    TempFolder folder;
    const auto file = folder / "crashlytics.jsonl";
    // The block runs in a child process, so the test survives its death. The path is made outside
    // the block for the reading below; the empty pattern accepts any error output.
    EXPECT_DEATH(
        {
            LocalCrashReporter reporter(file);
            reporter.SetReportUncaughtExceptionsAsFatal(true);
            std::thread([] { throw std::runtime_error("escaped the worker"); }).join();
        },
        "");
    const auto lines = ReadLines(file);
    // Must stop the test here, as back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["kind"], "fatal");
    EXPECT_EQ(lines.back()["type"], "std::runtime_error");
    EXPECT_EQ(lines.back()["message"], "escaped the worker");
}
