#include "platform/sdk/LocalAttribution.h"

#include "platform/device/TempFolder_testsupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>
#include <vector>

using namespace Platform::Sdk;
using nlohmann::json;
using Platform::Testing::TempFolder;

namespace {

std::vector<json> ReadLines(const std::filesystem::path& path)
{
    std::vector<json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(json::parse(line));
    return lines;
}

} // namespace

TEST(LocalAttribution, EventsKeepTheirTextValuesAndAbsentOnesAsNull)
{
    TempFolder folder;
    LocalAttribution attribution(folder / "attribution.jsonl");
    attribution.SendEvent("af_invite", {});
    attribution.SendEvent("screen_open", {{"screen_id", "app_loading"}, {"app_language", std::nullopt}});
    attribution.Flush();

    const std::vector<json> lines = ReadLines(attribution.FilePath());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "event");
    EXPECT_EQ(lines[0]["name"], "af_invite");
    EXPECT_EQ(lines[0]["values"], json::object());
    EXPECT_EQ(lines[1]["values"], (json{{"screen_id", "app_loading"}, {"app_language", nullptr}}));
    EXPECT_TRUE(lines[1].contains("time"));
}

TEST(LocalAttribution, EveryEventSentFromSeveralThreadsIsWrittenOnceAndWhole)
{
    TempFolder folder;
    std::filesystem::path path = folder / "attribution.jsonl";
    {
        LocalAttribution attribution(path);
        std::vector<std::thread> senders;
        senders.reserve(4);
        for (int t = 0; t < 4; ++t)
            senders.emplace_back([&attribution, t] {
                for (int i = 0; i < 250; ++i)
                    attribution.SendEvent("e", {{"n", std::to_string(t * 1000 + i)}});
            });
        for (std::thread& sender : senders)
            sender.join();
        // No Flush: closing the stand-in writes what is still queued.
    }
    const std::vector<json> lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 1000u);
    std::set<std::string> seen;
    for (const json& line : lines)
        seen.insert(line["values"]["n"].get<std::string>());
    EXPECT_EQ(seen.size(), 1000u);
}
