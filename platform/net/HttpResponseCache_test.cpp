/*
 * Exercises the response cache against real files in a temporary folder: what may be stored, how
 * damaged entries are treated, and which entries maintenance removes. Age sets file times back
 * instead of waiting, and WaitForMaintenance joins the background thread before results are
 * checked.
 */
#include "platform/net/HttpResponseCache.h"

#include "platform/device/TempFolder_testsupport.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace Platform;
using namespace std::chrono_literals;
using Platform::Testing::TempFolder;

namespace {

HttpResponse Answer(std::string body, long status = 200)
{
    HttpResponse response;
    response.status = status;
    response.result = HttpResult::Success;
    response.headers.Add("Content-Type", "image/webp");
    response.body.assign(body.begin(), body.end());
    return response;
}

std::string Url(int i)
{
    return "https://cdn.example.com/img/" + std::to_string(i) + ".webp";
}

// Makes the entry look last used `age` ago.
void Age(const std::filesystem::path& folder, const std::string& url, std::chrono::seconds age)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        std::string meta;
        std::getline(in, meta);
        // The quotes make the whole URL match, not just a part of a longer one.
        if (meta.find("\"" + url + "\"") != std::string::npos)
            std::filesystem::last_write_time(entry.path(), std::filesystem::file_time_type::clock::now() - age);
    }
}

} // namespace

TEST(HttpResponseCache, StoresAndFindsSuccessfulAnswersOnly)
{
    TempFolder folder;
    HttpResponseCache cache(folder / "http");
    // The length is given because the literal starts with a null byte and would otherwise give an
    // empty string. It shows that bodies are stored as bytes, not text.
    EXPECT_TRUE(cache.Store(Url(1), Answer(std::string("\0\x89PNG", 5))));
    EXPECT_FALSE(cache.Store(Url(2), Answer("missing", 404)));
    HttpResponse noStore = Answer("private");
    // The lower-case name and the second place in the list check that neither letter case nor
    // position hides the directive.
    noStore.headers.Add("cache-control", "private, no-store");
    EXPECT_FALSE(cache.Store(Url(3), noStore));

    const auto found = cache.Find(Url(1));
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->fromCache);
    EXPECT_EQ(found->status, 200);
    EXPECT_EQ(found->headers.Get("content-type"), "image/webp");
    EXPECT_EQ(found->body, (std::vector<std::uint8_t>{0, 0x89, 'P', 'N', 'G'}));
    EXPECT_FALSE(cache.Find(Url(2)));
    EXPECT_FALSE(cache.Find(Url(3)));

    // Kept across instances; a damaged entry is a miss and goes away.
    HttpResponseCache reopened(folder / "http");
    EXPECT_TRUE(reopened.Find(Url(1)));
    // Left open after "status": so that each case below supplies its own ending. They fail in turn
    // on syntax, a non-integer number, a string, a status out of range, a header without a value
    // and a header that is not a pair.
    const std::string meta = R"({"url":")" + Url(1) + R"(","headers":[],"status":)";
    for (const std::string& damaged : {std::string("{broken\n"), meta + "1e300}\n", meta + "\"200\"}\n", meta + "-5}\n",
                                       meta + "200,\"headers\":[[\"a\"]]}\n", meta + "200,\"headers\":{\"a\":1}}\n"}) {
        // Each failed Find deletes the entry, so every round needs a new file to overwrite.
        ASSERT_TRUE(reopened.Store(Url(1), Answer("fresh")));
        for (const auto& entry : std::filesystem::directory_iterator(folder / "http"))
            std::ofstream(entry.path(), std::ios::trunc) << damaged;
        EXPECT_FALSE(reopened.Find(Url(1))) << damaged;
        EXPECT_EQ(reopened.TotalSize(), 0u) << damaged;
    }
}

TEST(HttpResponseCache, MaintenanceRemovesOldEntriesThenTheLeastRecentlyUsed)
{
    struct Case {
        const char* name;
        std::chrono::seconds maxAge;
        std::uint64_t maxBytes;
        std::vector<int> kept;
    };
    // Entries 0..3 of 1000 bytes each, last used 40, 30, 20 and 10 days ago.
    const Case cases[] = {
        {"nothing to do", 365 * 24h, 1 << 20, {0, 1, 2, 3}},
        {"age only", 25 * 24h, 1 << 20, {2, 3}},
        {"size only", 365 * 24h, 2500, {2, 3}},
        {"age then size", 35 * 24h, 1200, {3}},
        {"zero age removes all", 0s, 1 << 20, {}},
        {"zero size removes all", 365 * 24h, 0, {}},
    };
    // In "age then size", entry 0 goes for its 40 days, which leaves 3000 bytes. Entries 1 and 2
    // go because 3000 and 2000 exceed 1200, and entry 3 stays with 1000.
    for (const Case& c : cases) {
        TempFolder folder;
        HttpResponseCache cache(folder / "http");
        for (int i = 0; i < 4; ++i) {
            // The JSON line takes 99 bytes and its newline one, so a body of 900 makes the file
            // exactly 1000 bytes. A longer URL or another header would shift the totals the cases
            // rely on.
            ASSERT_TRUE(cache.Store(Url(i), Answer(std::string(1000 - 100, 'x'))));
            Age(folder / "http", Url(i), std::chrono::hours(24 * (40 - 10 * i)));
        }
        ASSERT_TRUE(cache.BeginMaintenance(c.maxAge, c.maxBytes)) << c.name;
        cache.WaitForMaintenance();
        EXPECT_FALSE(cache.IsMaintenanceRunning());
        for (int i = 0; i < 4; ++i) {
            const bool expected = std::find(c.kept.begin(), c.kept.end(), i) != c.kept.end();
            EXPECT_EQ(cache.Find(Url(i)).has_value(), expected) << c.name << " entry " << i;
        }
    }
}

TEST(HttpResponseCache, AHitCountsAsARecentUse)
{
    TempFolder folder;
    HttpResponseCache cache(folder / "http");
    cache.Store(Url(0), Answer("old but used"));
    cache.Store(Url(1), Answer("newer, unused"));
    Age(folder / "http", Url(0), 48h);
    Age(folder / "http", Url(1), 24h);
    // This hit resets the 48-hour age to zero; without it the entry would exceed the 36-hour limit
    // and be removed.
    ASSERT_TRUE(cache.Find(Url(0)));
    cache.BeginMaintenance(36h, 1 << 20);
    cache.WaitForMaintenance();
    EXPECT_TRUE(cache.Find(Url(0)));
    EXPECT_TRUE(cache.Find(Url(1)));
}
