// A catalogue page of 24 titles with media, tags and episodes read into the protocol records,
// next to simdjson's DOM parse of the same text (the goal: within 3x) and nlohmann's DOM. As in
// the app, each new page replaces the previous one, so its cost includes freeing that page.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "src/backend/records/responses/ListPublishedToonsResponse.h"
#include "src/core/json/JsonMapper.h"

namespace {

using namespace Orvane;
using nlohmann::json;

// Also fed into the page's meta block below, where per_page and to become 24 and total becomes 5 *
// 24 = 120, so the counts agree with the titles generated.
constexpr int PageSize = 24;

// Builds one media object whose strings all derive from id. The literal 100000000000 is too wide
// for a 32-bit int, so the sum is done in 64 bits, and the last group of the uuid keeps twelve
// digits: id 1000 gives 100000001000. Nested braces become a JSON object when each element is a
// pair starting with a string, which is how urls turns into a map of sizes.
json Media(int id, const char* collection)
{
    const std::string base = "https://cdn.example/media/" + std::to_string(id);
    return {{"uuid", "7f3c2a10-0000-4000-8000-" + std::to_string(100000000000 + id)},
            {"collection", collection},
            {"url", base + ".webp"},
            {"urls",
             {{"XS", base + "_XS.webp"}, {"S", base + "_S.webp"}, {"M", base + "_M.webp"}, {"L", base + "_L.webp"}}}};
}

// Generates the same text on each call, with no randomness, so the three benchmarks parse
// identical input. A page holds 24 titles, 96 tags, 240 episodes and 24 * (3 + 10) = 312 media
// objects.
std::string PageText()
{
    json titles = json::array();
    for (int t = 0; t < PageSize; ++t) {
        const int id = 1000 + t;
        json tags = json::array();
        for (int g = 0; g < 4; ++g)
            tags.push_back({{"id", g + 1},
                            {"semantic_id", "tag-" + std::to_string(g)},
                            {"name", "Tag " + std::to_string(g)},
                            {"slug", "tag-" + std::to_string(g)},
                            {"description", "A tag of the catalogue"},
                            {"type", g == 0 ? "genre" : "generic"},
                            {"order", g},
                            {"color", "#AABBCC"},
                            {"image", "https://cdn.example/tags/" + std::to_string(g) + ".png"}});
        json episodes = json::array();
        // Episode ids are id * 100 + e, so title 1000 owns 100000 to 100009 and title 1001 starts
        // at 100100; no two titles share one. The locales braces hold plain strings rather than
        // pairs, so they become an array, not an object.
        for (int e = 0; e < 10; ++e)
            episodes.push_back({{"id", id * 100 + e},
                                {"number", e + 1},
                                {"title", "Episode " + std::to_string(e + 1)},
                                {"released_at", 1700000000 + e * 86400},
                                {"locales", {"en", "de"}},
                                {"semantic_id", "title-" + std::to_string(id) + "-" + std::to_string(e + 1)},
                                {"media", {Media(id * 100 + e, "cover_horizontal")}}});
        titles.push_back(
            {{"id", id},
             {"semantic_id", "title-" + std::to_string(id)},
             {"story_group_id", "story-" + std::to_string(id)},
             {"slug", "title-" + std::to_string(id)},
             {"type", t % 2 ? "novel" : "comic"},
             {"title", "A title with a reasonably long name " + std::to_string(t)},
             {"description", std::string(300, 'x')},
             {"is_completed", t % 3 == 0},
             {"released_at", 1690000000 + t},
             {"tags", tags},
             {"media", {Media(id, "cover_vertical"), Media(id + 1, "cover_horizontal"), Media(id + 2, "sharing")}},
             {"episodes", episodes},
             {"episodes_count", 10},
             {"likes_count", 1234 + t},
             {"favorites_count", 321 + t},
             {"views_count", 98765 + t},
             {"labels", {"new", "hot"}},
             {"locales", {"en", "de", "fr"}}});
    }
    // With no indent argument, dump writes compact text without whitespace. nlohmann's default
    // object sorts its keys, so the parsers meet the fields in alphabetical order, not in the
    // order written here.
    return json({{"data", titles},
                 {"links", {{"first", "https://api.example/api/v2/toons/toons?page=1"}, {"next", nullptr}}},
                 {"meta",
                  {{"current_page", 1},
                   {"from", 1},
                   {"last_page", 5},
                   {"per_page", PageSize},
                   {"to", PageSize},
                   {"total", 5 * PageSize}}}})
        .dump();
}

void BM_PageOfTitlesIntoRecords(benchmark::State& state)
{
    const std::string text = PageText();
    // Lives outside the loop so that one finished page is still held while the next is being read.
    Protocol::ListPublishedToonsResponse shown;
    for (auto _ : state) {
        auto page = Json::JsonMapper::FromJson<Protocol::ListPublishedToonsResponse>(text);
        benchmark::DoNotOptimize(page.data);
        shown = std::move(page); // the previous page goes
    }
    // Bytes over all iterations, from which the library reports throughput, comparable across the
    // three parsers.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PageOfTitlesIntoRecords)->Unit(benchmark::kMicrosecond);

// The document is local to the loop body, so each iteration pays for building the tree and for
// freeing it, as the records benchmark does.
void BM_PageOfTitlesNlohmannDom(benchmark::State& state)
{
    const std::string text = PageText();
    for (auto _ : state) {
        auto document = json::parse(text);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PageOfTitlesNlohmannDom)->Unit(benchmark::kMicrosecond);

// The parser is reused, as the records' reader reuses its own.
void BM_PageOfTitlesSimdjsonDom(benchmark::State& state)
{
    const std::string text = PageText();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element document;
        // The parse yields an error code that is nonzero on failure, and document is filled only
        // on success. The element points into memory owned by the parser and is valid only until
        // the next parse, so it is used within its own iteration.
        if (parser.parse(text).get(document))
            state.SkipWithError("simdjson refused the page");
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PageOfTitlesSimdjsonDom)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
