/*
 * Runs the development server in-process and checks it over real HTTP: compression, injected
 * faults, the request log, replaceable settings, the two roots, shutdown and generated audio. Most
 * tests change the server through its /_control routes and then read ordinary routes to see the
 * effect. A fault rule must be posted before the request it should hit; with "times" it is used up
 * by matching requests, and without it stays until the rules are deleted or the server is reset.
 * Ids of episodes are read from the catalogue's answers rather than written down, and each file or
 * page is compared with an answer fetched earlier where one is needed.
 */
#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include <zlib.h>

#include "devserver/DevServer_testsupport.h"

namespace Quillora::DevServer {
namespace {

using nlohmann::json;

// Adds a shorthand for posting fault rules to the requests and account helpers that come with the
// fixture.
class DevServerTest : public DevServerFixture {
protected:
    // Takes one rule or an array of rules and expects 201. Rules that must be refused are posted
    // directly by the tests, which then look for 400.
    void AddFault(const json& rule) { PostJson("/_control/faults", {}, 201, rule.dump()); }
};

// Inflates a whole gzip body in pieces of 16 KiB. Anything that does not reach the end of a gzip
// stream, such as plain JSON or a body cut short, comes back as "not gzip", which can't equal the
// expected page.
std::string Gunzip(const std::string& data)
{
    z_stream stream{};
    // 15 is the largest window size, and adding 16 makes zlib accept a gzip wrapper only, so a
    // body in zlib or raw deflate format fails here instead of passing as gzip.
    inflateInit2(&stream, 15 + 16);
    std::string out;
    char buffer[16384];
    // The cast is needed because zlib declares its input pointer non-const by default; inflate
    // only reads from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    int result = Z_OK;
    // Z_OK means there was progress and more may follow. Input that ends too early gives
    // Z_BUF_ERROR once no progress is possible, so the loop ends for broken data too.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        // avail_out is the part of the buffer left unfilled: if the last round leaves 16284 of
        // 16384 bytes, just 100 are appended.
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    // Frees zlib's state whether or not the stream was complete; the verdict is already in result.
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : "not gzip";
}

TEST_F(DevServerTest, AnswersAreGzippedForClientsThatAcceptItAndNeverInBrotli)
{
    const std::string page =
        "/api/v2/toons/toons?filter[type]=comic,novel,show,audio&include=media,tags&page=1&per_page=20";
    httplib::Client client = Client();
    client.set_decompress(false); // the bytes as they went over the wire
    // The uncompressed answer is the reference for all the cases below, so the same query must
    // give the same bytes each time.
    const auto plain = client.Get(page, {{"Accept-Encoding", "identity"}});
    ASSERT_TRUE(plain);
    ASSERT_EQ(plain->status, 200);
    ASSERT_TRUE(json::parse(plain->body, nullptr, false).is_object());

    struct Case {
        const char* acceptEncoding;
        bool gzip;
    };
    // The coding is found anywhere in the list and in any letter case, a weight of 0 refuses it,
    // and a client that offers just br or deflate gets the plain body.
    for (const Case& c : {Case{"gzip", true}, Case{"br, gzip, deflate", true}, Case{"GZIP;q=0.5", true},
                          Case{"br", false}, Case{"gzip;q=0", false}, Case{"deflate", false}}) {
        SCOPED_TRACE(c.acceptEncoding);
        const auto res = client.Get(page, {{"Accept-Encoding", c.acceptEncoding}});
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Content-Encoding"), c.gzip ? "gzip" : "");
        EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
        // Comparing after decompression shows that gzip changes the transport and not one byte of
        // the content.
        EXPECT_EQ(c.gzip ? Gunzip(res->body) : res->body, plain->body);
        if (c.gzip) {
            // Guards against a gzip wrapper around barely compressed data: a page of 30000 bytes
            // must arrive in fewer than 10000.
            EXPECT_LT(res->body.size(), plain->body.size() / 3);
        }
    }

    // Route errors, unknown paths and injected faults keep their own bodies on the same road.
    AddFault({{"path", "/api/v1/tags"}, {"status", 503}});
    // Three sources of errors: a route that finds no such title, a path without a route, and the
    // 503 rule just added.
    for (const char* path : {"/api/v2/toons/toons/99999", "/api/no/such/route", "/api/v1/tags"}) {
        SCOPED_TRACE(path);
        const auto res = client.Get(path, {{"Accept-Encoding", "br, gzip"}});
        ASSERT_TRUE(res);
        EXPECT_GE(res->status, 400);
        EXPECT_NE(res->get_header_value("Content-Encoding"), "br");
        EXPECT_TRUE(json::parse(res->body, nullptr, false)["message"].is_string()) << res->body;
    }
}

TEST_F(DevServerTest, ShowEpisodesPlayTheVideoFixtureAndShowsPreviewTheirClip)
{
    const json show = GetData("/api/v2/toons/toons/21?include=episodes,media");
    ASSERT_EQ(show["type"], "show");
    // The video paths are keyed by episode id, not by title id, so the id is taken from the show's
    // first episode.
    const std::string episode = "/content/video/" + std::to_string(show["episodes"][0]["id"].get<int>());
    auto master = Get(episode + "/master.m3u8");
    ASSERT_TRUE(master);
    EXPECT_EQ(master->status, 200);
    EXPECT_NE(master->body.find("RESOLUTION=270x480"), std::string::npos);
    auto segment = Get(episode + "/v540/seg1.ts");
    ASSERT_TRUE(segment);
    EXPECT_EQ(segment->status, 200);
    // Kept to prove further down that the truncated answer was shorter and that the next one is
    // whole again.
    const std::size_t full = segment->body.size();
    EXPECT_EQ(Get(episode + "/subs_en.vtt")->status, 200);
    // A parent step in the file name is answered with 404 and is not followed out of the episode's
    // own path.
    EXPECT_EQ(Get(episode + "/../master.m3u8")->status, 404);

    // A comic's episode has no video; every cover_video of a show names its preview clip.
    const json comic = GetData("/api/v2/toons/toons/1?include=episodes");
    EXPECT_EQ(Get("/content/video/" + std::to_string(comic["episodes"][0]["id"].get<int>()) + "/master.m3u8")->status,
              404);
    for (const json& media : show["media"]) {
        if (media["collection"] == "cover_video") {
            for (const json& url : media["urls"]) {
                // The URL is absolute and built on the content root's address, whose port may
                // differ from run to run.
                EXPECT_EQ(url, _server->BaseUrl() + "/content/preview/21.mp4");
            }
        }
    }
    auto clip = Get("/content/preview/21.mp4");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->status, 200);
    EXPECT_EQ(clip->get_header_value("Content-Type"), "video/mp4");
    // Title 1 is the comic used above; previews exist for shows, so its id gives 404.
    EXPECT_EQ(Get("/content/preview/1.mp4")->status, 404);

    // `truncate` cuts the real answer's body, once.
    AddFault({{"path", episode + "/v540/seg1.ts"}, {"truncate", 1000}, {"times", 1}});
    // The client accepts the answer as complete, so the cut shows in the body's size and not as a
    // failed transfer.
    auto cut = Get(episode + "/v540/seg1.ts");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->status, 200);
    EXPECT_EQ(cut->body.size(), 1000u);
    // The client must see no trace of the server's own marker for the cut.
    EXPECT_FALSE(cut->has_header("X-Devserver-Truncate"));
    // The rule's single use is spent, so the same path gives the full segment again.
    EXPECT_EQ(Get(episode + "/v540/seg1.ts")->body.size(), full);
}

TEST_F(DevServerTest, InjectedStatusAppearsOnlyOnMatchingPaths)
{
    for (int status : {401, 402, 404, 500, 503}) {
        SCOPED_TRACE(status);
        // These rules have no "times" and would stay in force, so the one from the previous round
        // is removed before the next status is tried.
        Client().Delete("/_control/faults");
        AddFault({{"path", "/api/v2/toons/toons*"}, {"status", status}});
        auto hit = Get("/api/v2/toons/toons?page=1");
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->status, status);
        EXPECT_TRUE(json::parse(hit->body)["message"].is_string());
        EXPECT_EQ(Get("/api/v1/tags")->status, 200);
        // This path shares the start /api/v2/toons/ with the pattern but not its second "toons",
        // so it must not match.
        EXPECT_EQ(Get("/api/v2/toons/1/episodes")->status, 200);
    }
    auto unauthenticated = Get("/api/v2/toons/toons");
    Client().Delete("/_control/faults");
    AddFault({{"path", "/api/v2/toons/toons"}, {"status", 401}});
    // A 401 rule without a body of its own answers with this particular message.
    EXPECT_NE(Get("/api/v2/toons/toons")->body.find("Unauthenticated."), std::string::npos);
}

TEST_F(DevServerTest, FaultsRespectMethodAndCount)
{
    // The star in the middle stands for the title's id. Method and count are combined to show that
    // only a POST uses up the rule.
    AddFault({{"path", "/api/v1/toons/*/like"}, {"method", "POST"}, {"status", 500}, {"times", 1}});
    const std::string token = CreateGhost();
    // Runs first on purpose: if the DELETE used up the count, the POST after it would get 200
    // instead of 500.
    EXPECT_EQ(Client().Delete("/api/v1/toons/3/like", Auth(token))->status, 200);
    EXPECT_EQ(Post("/api/v1/toons/3/like", Auth(token))->status, 500);
    EXPECT_EQ(Post("/api/v1/toons/3/like", Auth(token))->status, 200);
    // A spent rule leaves the list altogether; other tests rely on this to learn that a request
    // has taken its rule.
    EXPECT_TRUE(GetJson("/_control/faults")["data"].empty());

    // Besides a missing path and plain nonsense, the list holds numbers that would turn valid if
    // cut to 32 bits before the range check: 4294967796 would become 500 and 4294967297 would
    // become 1. Fractions and negative delays are refused as well.
    for (const char* bad : {R"({"status": 500})", R"({"path": "/x", "status": 42})", R"({"path": "/x", "times": 0})",
                            "not json", R"({"path": "/x", "status": 1e20})", R"({"path": "/x", "status": 4294967796})",
                            R"({"path": "/x", "times": 4294967297})", R"({"path": "/x", "delay_ms": 5e9})",
                            R"({"path": "/x", "delay_ms": -1})", R"({"path": "/x", "status": 500.5})"})
        EXPECT_EQ(Post("/_control/faults", {}, bad)->status, 400) << bad;
}

TEST_F(DevServerTest, MalformedDroppedDelayedAndVersionFaults)
{
    // One post may carry several rules. Each has its own path here, so the effects can be checked
    // one by one without clearing in between.
    AddFault(json::array({{{"path", "/api/v1/tags"}, {"malformed", true}},
                          {{"path", "/api/v2/speakers"}, {"drop", true}},
                          {{"path", "/api/v2/toons/toons/1"}, {"body", {{"meta", json::object()}}}},
                          {{"path", "/api/v1/system/ping"}, {"delay_ms", 300}, {"min_app_version", "99.0.0"}}}));
    auto malformed = Get("/api/v1/tags");
    ASSERT_TRUE(malformed);
    EXPECT_EQ(malformed->status, 200);
    // With exceptions turned off, the parser returns a discarded value for invalid JSON, which is
    // what the malformed body must produce under status 200.
    EXPECT_TRUE(json::parse(malformed->body, nullptr, false).is_discarded());

    // The result is empty when the connection ends without a response, so there is no status to
    // check.
    EXPECT_FALSE(Get("/api/v2/speakers")); // no complete response

    auto replaced = Get("/api/v2/toons/toons/1");
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->status, 200);
    // A body rule without a status answers 200 and replaces the route's JSON entirely.
    EXPECT_EQ(json::parse(replaced->body), json({{"meta", json::object()}}));

    const auto start = std::chrono::steady_clock::now();
    auto delayed = Get("/api/v1/system/ping");
    ASSERT_TRUE(delayed);
    // The delay comes before the real answer, which still arrives with its timestamp. Only a lower
    // bound is checked, as a busy machine may take longer.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(delayed->status, 200);
    EXPECT_EQ(delayed->get_header_value("x-min-app-version"), "99.0.0");
    EXPECT_GT(json::parse(delayed->body)["timestamp"].get<int64_t>(), 0);
    // The version header belongs to the rule's path and must not appear on other answers.
    EXPECT_FALSE(Get("/api/v2/toons/toons")->has_header("x-min-app-version"));
}

TEST_F(DevServerTest, AHeldRequestWaitsUntilReleasedOrTheRulesAreCleared)
{
    for (const bool byClearing : {false, true}) {
        // With one use the rule vanishes from the list as soon as a request takes it, and the
        // polling below waits for exactly that.
        AddFault({{"path", "/api/v1/system/ping"}, {"hold", true}, {"times", 1}});
        // The held call blocks until released, so it runs on another thread with a client of its
        // own while this thread drives the controls.
        auto answer = std::async(std::launch::async, [this] { return Client().Get("/api/v1/system/ping"); });
        // Once the request took the rule, it is the one held.
        while (!json::parse(Get("/_control/faults")->body)["data"].empty())
            std::this_thread::yield();
        // A wait of zero only polls: timeout means that the request is still unanswered.
        EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
        if (byClearing) {
            // Deleting the rules must also wake a request whose rule has already left the list;
            // otherwise it would stay held.
            ASSERT_EQ(Client().Delete("/_control/faults")->status, 200);
        } else {
            ASSERT_EQ(Client().Post("/_control/faults/release")->status, 200);
        }
        auto result = answer.get();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
    }
}

TEST_F(DevServerTest, AHoldAfterRuleSendsTheFirstBytesAndTheRestOnlyOnceReleased)
{
    const int episode = GetJson("/api/v2/toons/27/episodes")["data"][0]["id"].get<int>();
    const std::string file = "/content/audio/" + std::to_string(episode) + "_en.wav";
    // Fetched before any rule exists, as the reference for the length and content of the held
    // answers.
    const std::string whole = Get(file)->body;
    // The body must be clearly longer than the 1000 bytes sent first, or nothing would be left to
    // hold back.
    ASSERT_GT(whole.size(), 2000u);
    for (const bool byClearing : {false, true}) {
        SCOPED_TRACE(byClearing);
        AddFault({{"path", "/content/audio/*"}, {"hold_after", 1000}, {"times", 1}});
        // Told once the first 1000 bytes are in, or when the request ends before.
        struct Progress {
            std::promise<void> first;
            std::once_flag told;
            std::string received;
            std::string announced;
            void Tell()
            {
                // Tell runs for each chunk past the mark and once more at the end, but a promise
                // throws if it is set twice, hence call_once.
                std::call_once(told, [this] { first.set_value(); });
            }
        };
        // Shared between this thread and the callbacks on the other one, so it lives until the
        // last of them is done with it.
        auto progress = std::make_shared<Progress>();
        auto answer = std::async(std::launch::async, [this, file, progress] {
            auto result = Client().Get(
                file,
                [progress](const httplib::Response& head) {
                    // The headers arrive before the body, so the announced length is known while
                    // the rest is still held.
                    progress->announced = head.get_header_value("Content-Length");
                    return true;
                },
                [progress](const char* data, size_t length) {
                    progress->received.append(data, length);
                    if (progress->received.size() >= 1000)
                        progress->Tell();
                    return true;
                });
            // Without this call a request that fails before 1000 bytes would leave the test
            // waiting on the promise forever.
            progress->Tell();
            return result;
        });
        progress->first.get_future().wait();
        // Setting the promise orders the first appends before this read, and no more arrive while
        // the hold lasts. The size is copied now because the receiver appends again after the
        // release.
        const std::size_t before = progress->received.size();
        EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
        EXPECT_EQ(before, 1000u);
        // The whole length is announced, so a client's progress reads 1000 of it.
        EXPECT_EQ(progress->announced, std::to_string(whole.size()));
        if (byClearing) {
            ASSERT_EQ(Client().Delete("/_control/faults")->status, 200);
        } else {
            ASSERT_EQ(Client().Post("/_control/faults/release")->status, 200);
        }
        auto result = answer.get();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        // Both parts together must equal the undisturbed file, with nothing lost or repeated at
        // the 1000-byte mark.
        EXPECT_EQ(progress->received, whole);
        EXPECT_FALSE(result->has_header("X-Devserver-Hold-After"));
    }

    // A body no longer than the count goes out whole, at once; a count must be whole and not negative.
    AddFault({{"path", "/api/v1/system/ping"}, {"hold_after", 100000}, {"times", 1}});
    // The ping's body is far below 100000 bytes, so nobody has to release it and the call returns
    // by itself.
    auto ping = Get("/api/v1/system/ping");
    ASSERT_TRUE(ping);
    EXPECT_GT(json::parse(ping->body)["timestamp"].get<int64_t>(), 0);
    for (const char* bad : {R"({"path": "/x", "hold_after": -1})", R"({"path": "/x", "hold_after": "10"})"})
        EXPECT_EQ(Post("/_control/faults", {}, bad)->status, 400) << bad;
}

TEST_F(DevServerTest, ABodyRuleAnswersItsJsonWithItsStatus)
{
    const json empty{{"data", json::array()}};
    const json invalid{{"message", "Nope."}, {"errors", {{"email", json::array({"taken"})}}}};
    // The first rule has no count and no status, so it keeps answering 200; the second gives 422
    // once and then lets the real route through.
    AddFault(json::array({{{"path", "/api/v2/toons/27/episodes/*/audio"}, {"method", "GET"}, {"body", empty}},
                          {{"path", "/api/v1/tags"}, {"status", 422}, {"body", invalid}, {"times", 1}}}));
    // A rule reads back with its body unchanged, in the order in which the rules were posted.
    EXPECT_EQ(GetJson("/_control/faults")["data"][0]["body"], empty);
    // The episode list itself is not hit by the first rule, whose pattern goes on to /audio, so a
    // real id can still be read.
    const int episode = GetJson("/api/v2/toons/27/episodes")["data"][0]["id"].get<int>();
    const std::string audio = "/api/v2/toons/27/episodes/" + std::to_string(episode) + "/audio";
    EXPECT_EQ(GetJson(audio), empty);
    EXPECT_EQ(GetJson("/api/v1/tags", {}, 422), invalid);
    EXPECT_TRUE(GetJson("/api/v1/tags")["data"].is_array());
}

TEST_F(DevServerTest, ResponsesCarryTheAnalyticsHeaders)
{
    auto first = Get("/api/v2/toons/toons");
    auto second = Get("/api/v1/tags");
    for (const auto* res : {&first, &second}) {
        ASSERT_TRUE(*res);
        for (const char* header : {"x-asession", "x-ipcountry", "Cf-Ray"})
            EXPECT_FALSE((*res)->get_header_value(header).empty()) << header;
    }
    // The value is new for each response, so two requests can be told apart by it.
    EXPECT_NE(first->get_header_value("Cf-Ray"), second->get_header_value("Cf-Ray"));
    EXPECT_EQ(first->get_header_value("Connection"), "close");
}

TEST_F(DevServerTest, RequestLogShowsWhatTheClientSent)
{
    const std::string token = CreateGhost();
    // Removes the entry for creating the account, so that the log holds just the two calls that
    // follow.
    Client().Delete("/_control/requests");
    Post("/api/v2/pvs/user/restore", {{"Authorization", "Bearer " + token}, {"X-Locale", "es"}}, "restore-token");
    GetJson("/api/v2/toons/toons?filter[type]=comic&page=2", {{"X-Device-ID", "dev-9"}});
    json log = GetJson("/_control/requests")["data"];
    // Neither the clearing of the log nor this read of it appears among the entries.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["method"], "POST");
    EXPECT_EQ(log[0]["path"], "/api/v2/pvs/user/restore");
    EXPECT_EQ(log[0]["body"], "restore-token");
    EXPECT_EQ(log[0]["headers"]["X-Locale"], "es");
    // The log records the status that was answered along with what was sent; this restore finds
    // nothing and gets 404.
    EXPECT_EQ(log[0]["status"], 404);
    EXPECT_EQ(log[1]["method"], "GET");
    // The query is kept apart from the path, without its question mark and with the brackets as
    // the client wrote them.
    EXPECT_EQ(log[1]["query"], "filter[type]=comic&page=2");
    EXPECT_EQ(log[1]["headers"]["X-Device-ID"], "dev-9");
}

TEST_F(DevServerTest, ResetDropsAccountsFaultsAndLog)
{
    const std::string token = CreateGhost();
    AddFault({{"path", "/api/v1/tags"}, {"status", 503}});
    PostJson("/_control/reset");
    // The token was valid before the reset; 401 shows that the account behind it is gone.
    EXPECT_EQ(Get("/api/v2/account/info", Auth(token))->status, 401);
    // The 503 rule had no count, so only the reset can have removed it.
    EXPECT_EQ(Get("/api/v1/tags")->status, 200);
    EXPECT_EQ(GetJson("/_control/requests")["data"].size(), 2u); // the two calls since the reset
}

TEST_F(DevServerTest, RemoteConfigurationAndLocalizationAreReplaceable)
{
    EXPECT_EQ(GetJson("/config/remote-config.json"), json::object());
    auto put = [this](const std::string& path, const std::string& body) {
        return Client().Put(path, body, "application/json");
    };
    // Each value is a string, even when it holds JSON itself, so the inner quotes are escaped. The
    // same setting as a real object is refused with 400 below.
    EXPECT_EQ(put("/_control/remote-config", R"({"rate_us_config": "{\"enabled\": true}"})")->status, 200);
    EXPECT_EQ(GetJson("/config/remote-config.json")["rate_us_config"], "{\"enabled\": true}");
    EXPECT_EQ(put("/_control/remote-config", R"({"rate_us_config": {"enabled": true}})")->status, 400);

    EXPECT_EQ(
        put("/_control/localization", R"({"timestamp": 1800000000, "localizationDictionary": {"en": {"k": "v"}}})")
            ->status,
        200);
    // The timestamp was put as a number but is served as a string.
    EXPECT_EQ(GetJson("/api/v1/system/localization-file?timestamp=0")["data"]["timestamp"], "1800000000");
    // A dictionary without a timestamp is refused.
    EXPECT_EQ(put("/_control/localization", R"({"localizationDictionary": {}})")->status, 400);

    EXPECT_EQ(GetJson("/config/attribution-conversion.json")["af_status"], "Organic");
    EXPECT_EQ(
        put("/_control/attribution-conversion", R"({"af_status": "Non-organic", "deep_link_value": "7"})")->status,
        200);
    EXPECT_EQ(GetJson("/config/attribution-conversion.json")["deep_link_value"], "7");
    EXPECT_EQ(put("/_control/attribution-conversion", R"(["not", "an", "object"])")->status, 400);
}

TEST_F(DevServerTest, EpisodePageSizeAndTitleFieldsHoldUntilReset)
{
    auto put = [this](const std::string& path, const std::string& body) {
        return Client().Put(path, body, "application/json");
    };
    EXPECT_EQ(GetJson("/api/v2/toons/1/episodes")["meta"]["per_page"], 20);
    EXPECT_EQ(put("/_control/episodes-page-size", R"({"per_page": 3})")->status, 200);
    EXPECT_EQ(GetJson("/api/v2/toons/1/episodes")["meta"]["per_page"], 3);
    // A per_page in the query wins over the controlled size, which is just the default for
    // requests without one.
    EXPECT_EQ(GetJson("/api/v2/toons/1/episodes?per_page=5")["meta"]["per_page"], 5);
    for (const char* bad : {R"({"per_page": 0})", R"({"per_page": "3"})", R"([])"})
        EXPECT_EQ(put("/_control/episodes-page-size", bad)->status, 400) << bad;

    EXPECT_FALSE(GetJson("/api/v2/toons/toons/1?include=media")["data"]["media"].empty());
    EXPECT_EQ(put("/_control/toons/1", R"({"media": []})")->status, 200);
    // A second change to the same title adds to the first: the checks below find the new name and
    // the still empty media list together.
    EXPECT_EQ(put("/_control/toons/1", R"({"title": "Renamed"})")->status, 200);
    const json changed = GetJson("/api/v2/toons/toons/1?include=media")["data"];
    EXPECT_TRUE(changed["media"].empty());
    EXPECT_EQ(changed["title"], "Renamed");
    // An unknown title gives 404, while a body that is not an object gives 400.
    EXPECT_EQ(put("/_control/toons/999999", R"({"title": "x"})")->status, 404);
    EXPECT_EQ(put("/_control/toons/1", R"(["media"])")->status, 400);

    PostJson("/_control/reset");
    EXPECT_EQ(GetJson("/api/v2/toons/1/episodes")["meta"]["per_page"], 20);
    EXPECT_NE(GetJson("/api/v2/toons/toons/1")["data"]["title"], "Renamed");
}

TEST_F(DevServerTest, ControlledBlocksAreFilteredBySlugsUntilReset)
{
    // The filter works on slugs, but the answer groups blocks by type, so editors_choice_comics is
    // found under editors_choice.
    const json comics = GetJson("/api/v1/blocks?slugs=editors_choice_comics")["data"]["editors_choice"];
    ASSERT_EQ(comics.size(), 1u);
    const json& title = comics[0]["data"]["toons"][0];
    ASSERT_FALSE(title["episodes"].empty()) << "the editors'-choice comics carry their episodes";
    EXPECT_FALSE(title["episodes"][0]["media"].empty());

    auto put = [this](const std::string& body) { return Client().Put("/_control/blocks", body, "application/json"); };
    // The new set is accepted although spotlight is not a list; such an entry must not break the
    // filtering that follows.
    EXPECT_EQ(put(R"({"data": {"ranking": [{"slug": "a", "type": "ranking"}, {"slug": "b", "type": "ranking"}],
                              "spotlight": "not a list"}})")
                  ->status,
              200);
    // Both blocks have the type ranking, so keeping just "b" shows that single blocks are filtered
    // and not whole groups.
    const json only = GetJson("/api/v1/blocks?slugs=b")["data"];
    ASSERT_EQ(only["ranking"].size(), 1u);
    EXPECT_EQ(only["ranking"][0]["slug"], "b");
    EXPECT_FALSE(only.contains("carousel"));
    // The blocks must come under "data"; another key is refused.
    EXPECT_EQ(put(R"({"blocks": []})")->status, 400);

    PostJson("/_control/reset");
    EXPECT_FALSE(GetJson("/api/v1/blocks")["data"]["carousel"].empty());
}

TEST_F(DevServerTest, UnknownPathsAndBadInputGetJsonErrors)
{
    // An unknown API version, an unknown step below a real title, and a path outside the API all
    // end in the same JSON form of 404.
    for (const char* path : {"/api/v9/nothing", "/api/v2/toons/toons/1/nothing", "/elsewhere"}) {
        auto res = Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
        EXPECT_TRUE(json::parse(res->body)["message"].is_string()) << path;
    }
}

TEST_F(DevServerTest, TheCommunityRootServesItsPagesOnItsOwnPortAndNamesItselfInTheLogAndRules)
{
    ASSERT_NE(_server->CommunityPort(), _port);
    // The fixture's Get talks to the content root, so the community root needs a client with its
    // own port.
    httplib::Client community("127.0.0.1", _server->CommunityPort());
    community.set_read_timeout(10, 0);
    // Different paths, among them one for a single bot, all answer with a page that loads the same
    // script.
    for (const char* path : {"/", "/bots/abc", "/pages/community.html"}) {
        auto page = community.Get(path);
        ASSERT_TRUE(page) << path;
        EXPECT_EQ(page->status, 200) << path;
        EXPECT_NE(page->body.find("/pages/community.js"), std::string::npos) << path;
        EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8") << path;
    }
    EXPECT_NE(community.Get("/pages/community.js")->body.find("history.pushState"), std::string::npos);
    // Each root serves only its own pages, and the controls answer on the content root only.
    EXPECT_EQ(community.Get("/pages/hostile.html")->status, 404);
    EXPECT_EQ(community.Get("/_control/requests")->status, 404);
    EXPECT_EQ(Get("/pages/hostile.html")->status, 200);
    EXPECT_EQ(Get("/pages/community.html")->status, 404);

    // A rule naming a root counts requests to that root alone: the next community request gets 503
    // and the one after it is normal.
    AddFault({{"root", "community"}, {"path", "/bots/*"}, {"status", 503}, {"times", 1}});
    EXPECT_EQ(Get("/api/v1/tags")->status, 200);
    EXPECT_EQ(community.Get("/bots/abc")->status, 503);
    EXPECT_EQ(community.Get("/bots/abc")->status, 200);
    // A rule without a root belongs to the content root. The community request therefore passes
    // and leaves the single use for the content page, which gets 500.
    AddFault({{"path", "/pages/*"}, {"status", 500}, {"times", 1}});
    EXPECT_EQ(community.Get("/pages/community.js")->status, 200);
    EXPECT_EQ(Get("/pages/hostile.html")->status, 500);
    EXPECT_EQ(Post("/_control/faults", {}, R"({"path": "/x", "root": "elsewhere"})")->status, 400);

    // Keyed by path and status, for example "/bots/abc 503", because the same path was answered
    // with different statuses and its entries would otherwise overwrite each other.
    std::map<std::string, std::string> rootOf;
    const json requests = GetData("/_control/requests");
    for (const json& entry : requests)
        rootOf[entry["path"].get<std::string>() + " " + std::to_string(entry["status"].get<int>())] = entry["root"];
    EXPECT_EQ(rootOf["/bots/abc 503"], "community");
    EXPECT_EQ(rootOf["/pages/hostile.html 500"], "content");
    EXPECT_EQ(rootOf["/api/v1/tags 200"], "content");
}

TEST_F(DevServerTest, StopIsImmediateAndThePortIsFreedForAnotherServer)
{
    const auto start = std::chrono::steady_clock::now();
    // One request is served first, so the stop is measured on a server that has already been in
    // use.
    GetJson("/api/v1/system/ping");
    StopServer();
    // The bound includes the ping; a stop that sat out a long connection timeout would exceed it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(Get("/api/v1/system/ping"));
    // Asks for the very port just released, with a fresh in-memory database; the community port
    // stays 0, so any free one will do.
    DevServer again(DevServerOptions{_port, ":memory:", 1});
    EXPECT_EQ(again.Start(), _port);
}

} // namespace
} // namespace Quillora::DevServer

namespace Quillora::DevServer {
namespace {

// Upward zero crossings per second of a WAV body written as 16-bit mono at 8 kHz.
double ToneFrequency(const std::string& wav)
{
    int crossings = 0;
    // Skips the 44-byte header and counts two bytes per sample. The body must have at least 44
    // bytes, as the subtraction is unsigned and would wrap; the caller asserts the exact size
    // first.
    const std::size_t samples = (wav.size() - 44) / 2;
    std::int16_t previous = 0;
    for (std::size_t i = 0; i < samples; ++i) {
        // Samples are stored low byte first: 0x34 then 0x12 gives 0x1234. Going through unsigned
        // char keeps a low byte such as 0xFF from being sign-extended over the high one.
        const auto low = static_cast<unsigned char>(wav[44 + 2 * i]);
        const auto high = static_cast<unsigned char>(wav[45 + 2 * i]);
        const auto sample = static_cast<std::int16_t>(low | (high << 8));
        // Counts one crossing per cycle, on the way up. Starting from 0, a tone that rises at once
        // misses its first crossing, which hardly matters over seconds of sound.
        crossings += previous < 0 && sample >= 0 ? 1 : 0;
        previous = sample;
    }
    // Crossings divided by the length in seconds: 4400 in 80000 samples, which is 10 seconds, give
    // 440 Hz.
    return samples == 0 ? 0.0 : crossings * 8000.0 / static_cast<double>(samples);
}

TEST_F(DevServerTest, AnAudioEpisodesFileIsAToneOfItsLengthWhoseBodyMayBePaced)
{
    // Title 27 is in English, Spanish and Russian.
    const json episode = GetJson("/api/v2/toons/27/episodes?fields=metadata")["data"][0];
    // The length in seconds as the catalogue states it; the file must agree with it to the byte.
    const int seconds = episode["metadata"]["audioDurations"][0]["max_position"].get<int>();
    const std::string file = "/content/audio/" + std::to_string(episode["id"].get<int>());
    // The single use falls on the English file, so one paced and one unpaced body go through the
    // same checks. At 20000000 bytes per second, a minute of sound (960044 bytes) takes about 0.05
    // seconds.
    AddFault({{"path", "/content/audio/*"}, {"bytes_per_second", 20000000}, {"times", 1}});
    struct Case {
        std::string language;
        double frequency;
    };
    for (const Case& c : {Case{"en", 440.0}, Case{"es", 660.0}}) {
        SCOPED_TRACE(c.language);
        auto wav = Get(file + "_" + c.language + ".wav");
        ASSERT_TRUE(wav);
        EXPECT_EQ(wav->status, 200);
        EXPECT_EQ(wav->get_header_value("Content-Type"), "audio/wav");
        // 8000 samples of two bytes make 16000 bytes per second after the header: 30 seconds give
        // 480044 bytes. Checked before the frequency, which relies on the size.
        ASSERT_EQ(wav->body.size(), 44u + 16000u * static_cast<std::size_t>(seconds));
        EXPECT_EQ(wav->body.substr(0, 4), "RIFF");
        // The data chunk's name stands after the 12-byte RIFF header and the 24-byte format chunk.
        EXPECT_EQ(wav->body.substr(36, 4), "data");
        // The pitch tells the languages apart, so a file served in the wrong language fails here.
        EXPECT_NEAR(ToneFrequency(wav->body), c.frequency, 2.0);
    }
    // The title does have Russian, but a longer name that merely begins with "ru" must not match
    // it.
    EXPECT_EQ(Get(file + "_ru-x.wav")->status, 404);
    const json comic = GetJson("/api/v2/toons/1/episodes")["data"][0];
    EXPECT_EQ(Get("/content/audio/" + std::to_string(comic["id"].get<int>()) + "_en.wav")->status, 404);
    PostJson("/_control/faults", {}, 400, json{{"path", "/x"}, {"bytes_per_second", 10}}.dump());
}

TEST_F(DevServerTest, AnAudioEpisodesFileLengthMayBeSetUntilReset)
{
    const json episodes = GetJson("/api/v2/toons/27/episodes?fields=metadata")["data"];
    const std::string id = std::to_string(episodes[0]["id"].get<int>());
    // Read before the change, to check after the reset that the episode has its own length back.
    const int ownSeconds = episodes[0]["metadata"]["audioDurations"][0]["max_position"].get<int>();
    const std::string other = "/content/audio/" + std::to_string(episodes[1]["id"].get<int>()) + "_en.wav";
    const std::size_t otherBytes = Get(other)->body.size();
    auto put = [this](const std::string& episode, const std::string& body) {
        return Client().Put("/_control/audio-seconds/" + episode, body, "application/json")->status;
    };
    // The length is set per episode, not per language, so both files below must grow to 44 + 16000
    // * 655 = 10480044 bytes.
    EXPECT_EQ(put(id, R"({"seconds": 655})"), 200);
    for (const char* language : {"en", "es"}) {
        SCOPED_TRACE(language);
        EXPECT_EQ(Get("/content/audio/" + id + "_" + language + ".wav")->body.size(), 44u + 16000u * 655u);
    }
    EXPECT_EQ(Get(other)->body.size(), otherBytes) << "only that episode changes";

    // 0 and 3601 are out of range, and a number in quotes or an array is refused as well.
    for (const char* bad : {R"({"seconds": 0})", R"({"seconds": 3601})", R"({"seconds": "9"})", R"([])"})
        EXPECT_EQ(put(id, bad), 400) << bad;
    const std::string comic = std::to_string(GetJson("/api/v2/toons/1/episodes")["data"][0]["id"].get<int>());
    // A valid length for an episode without audio gives 404, just like an id that does not exist.
    EXPECT_EQ(put(comic, R"({"seconds": 10})"), 404);
    EXPECT_EQ(put("999999", R"({"seconds": 10})"), 404);

    PostJson("/_control/reset");
    EXPECT_EQ(Get("/content/audio/" + id + "_en.wav")->body.size(),
              44u + 16000u * static_cast<std::size_t>(ownSeconds));
}

} // namespace
} // namespace Quillora::DevServer
