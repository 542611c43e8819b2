/*
 * Exercises LocalAttribution against real files in a temporary folder and parses the written JSON
 * lines back, so the checks cover what reached the disk. Since a separate thread does the writing,
 * a test reads the file only after Flush or after the object is destroyed. The conversion-data
 * test also needs a running Loop, because the answer comes on a later frame, and it fetches from a
 * loopback HTTP server. RecordingListener collects the answers so that their number can be checked
 * along with their text.
 */
#include "platform/sdk/LocalAttribution.h"

#include "platform/device/TempFolder_testsupport.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LoopbackServer_testsupport.h"
#include "platform/runtime/Loop.h"

#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>
#include <vector>

using namespace Platform::Sdk;
using nlohmann::json;
using Platform::Testing::TempFolder;

namespace {

// A line that was cut short or mixed with another makes json::parse throw, which fails the calling
// test. A file that cannot be opened gives an empty vector, so callers assert the size before they
// index.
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
    // std::nullopt marks a value that is known to be absent. It has to reach the file as a JSON
    // null under its key instead of being dropped.
    attribution.SendEvent("screen_open", {{"screen_id", "app_loading"}, {"app_language", std::nullopt}});
    attribution.Flush();

    const std::vector<json> lines = ReadLines(attribution.FilePath());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "event");
    EXPECT_EQ(lines[0]["name"], "af_invite");
    // An event without values still carries an empty object, so a reader of the file finds the
    // same shape on both lines.
    EXPECT_EQ(lines[0]["values"], json::object());
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // the macro's arguments.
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
                // The numbers of two threads cannot meet, because i stays below 250 while the
                // threads are 1000 apart: thread 2 sends 2000 to 2249. Four threads thus give 1000
                // different values.
                for (int i = 0; i < 250; ++i)
                    attribution.SendEvent("e", {{"n", std::to_string(t * 1000 + i)}});
            });
        // The senders hold the attribution by reference, so they must be finished before the scope
        // destroys it.
        for (std::thread& sender : senders)
            sender.join();
        // No Flush: closing the stand-in writes what is still queued.
    }
    const std::vector<json> lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 1000u);
    // The line count alone would miss one event written twice while another was lost. The set of
    // distinct numbers shows that.
    std::set<std::string> seen;
    for (const json& line : lines)
        seen.insert(line["values"]["n"].get<std::string>());
    EXPECT_EQ(seen.size(), 1000u);
}

namespace {

// Records what the SDK reports back.
class RecordingListener : public IAttributionConversionListener {
public:
    // Answers are appended and not overwritten, so a test can tell one answer from two.
    void OnConversionDataSuccess(const std::string& data) override { conversions.push_back(data); }
    void OnConversionDataFail(const std::string& error) override { failures.push_back(error); }
    void OnAppOpenAttribution(const std::string&) override { }
    void OnAppOpenAttributionFailure(const std::string&) override { }
    void OnInviteLinkGenerated(const std::string&) override { }
    void OnInviteLinkGeneratedFailure(const std::string&) override { }
    void OnOpenStoreLinkGenerated(const std::string&) override { }
    std::vector<std::string> conversions;
    std::vector<std::string> failures;
};

} // namespace

TEST(LocalAttribution, SetUpCallsAreRecordedAndTheKeyIsNeverWritten)
{
    TempFolder folder;
    Platform::Loop loop;
    LocalAttribution attribution(folder / "attribution.jsonl");
    RecordingListener listener;
    // The second value is left out and the third is false. They must be written as null and false,
    // so an absent answer stays distinct from a refusal.
    attribution.SetConsentData({true, std::nullopt, false, true});
    attribution.InitSdk("secret-dev-key", "6451200873", &listener);
    attribution.SetCustomerUserId("812");
    attribution.Flush();

    const std::vector<json> lines = ReadLines(attribution.FilePath());
    // Three calls give three lines in call order, which the fixed indexes below rely on.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["kind"], "sdk");
    EXPECT_EQ(lines[0]["call"], "set_consent_data");
    EXPECT_EQ(lines[0]["has_consent_for_data_usage"], nullptr);
    EXPECT_EQ(lines[0]["has_consent_for_ads_personalization"], false);
    EXPECT_EQ(lines[1]["app_id"], "6451200873");
    EXPECT_EQ(lines[2]["user_id"], "812");
    std::ifstream in(attribution.FilePath());
    // The raw text is searched instead of the parsed fields, so the key would be found under
    // whatever name it was written. The parentheses around the first iterator keep this from being
    // parsed as a function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("secret-dev-key"), std::string::npos);
    EXPECT_EQ(attribution.SdkCallsNamed("init_sdk").size(), 1u);
}

TEST(LocalAttribution, TheDeviceIdIsMadeOnceForTheInstall)
{
    TempFolder folder;
    std::string first;
    {
        // The first object is gone before the next one opens the same path, so the id can only
        // come back from the disk.
        LocalAttribution attribution(folder / "attribution.jsonl");
        first = attribution.GetAppsFlyerId();
        EXPECT_EQ(attribution.GetAppsFlyerId(), first);
    }
    EXPECT_FALSE(first.empty());
    LocalAttribution again(folder / "attribution.jsonl");
    EXPECT_EQ(again.GetAppsFlyerId(), first);
    // The id belongs to the folder of the file, so another folder counts as another install and
    // gets an id of its own.
    LocalAttribution other(folder / "other" / "attribution.jsonl");
    EXPECT_NE(other.GetAppsFlyerId(), first);
}

TEST(LocalAttribution, ConversionDataComesFromTheFileOrTheServiceOrIsOrganic)
{
    TempFolder folder;
    Platform::Loop loop;
    Platform::HttpClient http(loop);
    Platform::Testing::LoopbackServer server;
    server.Routes().Get("/attribution", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"af_status":"Non-organic","media_source":"devserver"})", "application/json");
    });
    server.Routes().Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
    server.Start();
    const std::filesystem::path file = folder / "conversion.json";
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the first case reads it.
    std::ofstream(file) << R"({"af_status":"Non-organic","media_source":"file"})";

    struct Case {
        const char* name;
        std::filesystem::path file;
        std::string url;
        std::string conversion; // empty: a failure
    };
    // The cases follow the order of preference: the file wins over the service, a missing file
    // falls back to the service, and neither gives the organic answer. A service that answers 503
    // must be reported as a failure and not pass for an organic install.
    const std::vector<Case> cases = {
        {"file first", file, server.Url("/attribution"), R"({"af_status":"Non-organic","media_source":"file"})"},
        {"missing file, service", folder / "none.json", server.Url("/attribution"),
         R"({"af_status":"Non-organic","media_source":"devserver"})"},
        {"neither", {}, {}, R"({"af_status":"Organic","is_first_launch":true})"},
        {"failing service", {}, server.Url("/broken"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalAttributionOptions options;
        options.conversionDataFile = c.file;
        options.conversionDataUrl = c.url;
        // Each case writes in a folder of its own, so no lines or device id carry over from the
        // case before.
        LocalAttribution attribution(folder / c.name / "attribution.jsonl", options, &http);
        RecordingListener listener;
        attribution.InitSdk("k", "a", &listener);
        attribution.StartSdk();
        EXPECT_TRUE(listener.conversions.empty()) << "answered inside the start";
        // The wait ends on either kind of answer, so a wrong outcome is caught by the checks below
        // instead of using up the limit.
        ASSERT_TRUE(loop.RunUntil([&] { return !listener.conversions.empty() || !listener.failures.empty(); }, 30000));
        if (c.conversion.empty()) {
            EXPECT_EQ(listener.failures.size(), 1u);
        } else {
            // Comparing whole vectors checks that there was exactly one success and that its text
            // arrived unchanged.
            EXPECT_EQ(listener.conversions, std::vector<std::string>{c.conversion});
        }
        // A second start answers nothing more.
        attribution.StartSdk();
        // An extra answer would also come on a later frame, so the loop has to run before the
        // count proves anything.
        loop.RunFrames(3);
        EXPECT_EQ(listener.conversions.size() + listener.failures.size(), 1u);
    }
}
