/*
 * Reads titles and tags through the client's own requests and cache, fetches the same records from
 * the back end as raw JSON, and compares the two. ExpectTitle checks one title and hands its tags
 * to ExpectTag, which the cache test also uses directly. Title lists are compared index by index,
 * so order counts as well as content. The app must be signed in first, because the direct fetches
 * use the account's token, and a client task is waited for and checked for success before its
 * result is read.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/records/ToonTypeFlags.h"
#include "src/backend/requests/PaginationRequestExtensions.h"
#include "src/backend/requests/catalogue/ListPublishedToonsRequest.h"
#include "src/backend/resources/TagsData.h"

#include <gtest/gtest.h>

#include <set>

namespace Orvane::E2e {
namespace {

using nlohmann::json;
using Protocol::ListPublishedToonsRequest;
using Protocol::ListPublishedToonsResponse;
using Protocol::TagResource;
using Protocol::ToonResource;

// The member read by its JSON name, so a name the server does not write fails here too.
std::string Text(const json& record, const char* name)
{
    // A JSON null counts as an empty string, so a client member left empty matches it; calling get
    // on a null would throw instead.
    return record.at(name).is_null() ? std::string() : record.at(name).get<std::string>();
}

std::vector<std::string> Texts(const json& list)
{
    // Null and an empty list both become an empty vector, so the comparison does not tell them
    // apart.
    return list.is_null() ? std::vector<std::string>() : list.get<std::vector<std::string>>();
}

void ExpectTag(const TagResource& tag, const json& server)
{
    SCOPED_TRACE("tag " + std::to_string(tag.id));
    EXPECT_EQ(tag.id, server.at("id").get<int>());
    EXPECT_EQ(tag.semanticId, Text(server, "semantic_id"));
    EXPECT_EQ(tag.name, Text(server, "name"));
    EXPECT_EQ(tag.slug, Text(server, "slug"));
    EXPECT_EQ(tag.type, Text(server, "type"));
    EXPECT_EQ(tag.color, Text(server, "color"));
    EXPECT_EQ(tag.image, Text(server, "image"));
    // Unlike the text members, a null order must arrive as an empty optional. An order of 0 is a
    // real value and would not match null.
    EXPECT_EQ(tag.order,
              server.at("order").is_null() ? std::nullopt : std::optional<int>(server.at("order").get<int>()));
}

// An ASSERT that fails in here ends this function but not the caller's loop, so the remaining
// titles are still compared. The trace names the title in the failure message.
void ExpectTitle(const ToonResource& toon, const json& server)
{
    SCOPED_TRACE("title " + std::to_string(toon.id));
    EXPECT_EQ(toon.id, server.at("id").get<int>());
    EXPECT_EQ(toon.semanticId, Text(server, "semantic_id"));
    EXPECT_EQ(toon.storyGroupId, Text(server, "story_group_id"));
    EXPECT_EQ(toon.slug, Text(server, "slug"));
    EXPECT_EQ(toon.type, Text(server, "type"));
    EXPECT_EQ(toon.title, Text(server, "title"));
    EXPECT_EQ(toon.description, Text(server, "description"));
    EXPECT_EQ(toon.isCompleted, server.at("is_completed").get<bool>());
    EXPECT_EQ(toon.episodesCount, server.at("episodes_count").get<int>());
    EXPECT_EQ(toon.likesCount, server.at("likes_count").get<int>());
    EXPECT_EQ(toon.favoritesCount, server.at("favorites_count").get<int>());
    EXPECT_EQ(toon.viewsCount, server.at("views_count").get<int>());
    // A title without labels is treated like one with an empty list, which matches how Texts reads
    // null.
    EXPECT_EQ(toon.labels ? *toon.labels : std::vector<std::string>(), Texts(server.at("labels")));
    ASSERT_TRUE(toon.media.has_value());
    // The sizes must agree before the loop, which runs to the client's count and would otherwise
    // index past the end of a shorter server list.
    ASSERT_EQ(toon.media->size(), server.at("media").size());
    for (std::size_t i = 0; i < toon.media->size(); ++i) {
        const auto& media = (*toon.media)[i];
        const json& expected = server["media"][i];
        EXPECT_EQ(media.uuid, Text(expected, "uuid"));
        EXPECT_EQ(media.collection, Text(expected, "collection"));
        EXPECT_EQ(media.url, Text(expected, "url"));
        // The extra parentheses keep the comma between the map's template arguments from splitting
        // the macro's arguments.
        EXPECT_EQ(media.urls, (expected.at("urls").get<std::map<std::string, std::string>>()));
    }
    ASSERT_TRUE(toon.tags.has_value());
    ASSERT_EQ(toon.tags->size(), server.at("tags").size());
    for (std::size_t i = 0; i < toon.tags->size(); ++i)
        ExpectTag(*(*toon.tags)[i], server["tags"][i]);
}

class TitlesTest : public E2eTest {
protected:
    void SetUp() override { StartSignedIn(); }

    // Builds a fresh request per call and leaves the page number to the caller. Media and tags are
    // both included because ExpectTitle asserts that both are present.
    std::shared_ptr<ListPublishedToonsRequest> AllTitles(int perPage) const
    {
        auto request = std::make_shared<ListPublishedToonsRequest>();
        request->typeFilter = Protocol::ToonTypeFlags::All;
        request->includeFlags = Protocol::ToonIncludeFlags::Media | Protocol::ToonIncludeFlags::Tags;
        request->perPage = perPage;
        return request;
    }
};

TEST_F(TitlesTest, PageOfTitlesCarriesEveryMemberTheServerWrote)
{
    // Seven per page and page two means titles 8 to 14, so the back end must hold at least 14
    // titles for the size check below to pass.
    auto request = AllTitles(7);
    request->page = 2;
    auto sending = request->SendAsync(run->Client());
    ASSERT_TRUE(run->WaitFor(sending));
    ASSERT_TRUE(sending.IsCompletedSuccessfully());
    const std::shared_ptr<ListPublishedToonsResponse>& page = sending.GetResult();

    // The URL comes from the request itself, so both sides ask for the same page, filter and
    // includes.
    const json server = backEnd.GetJson("/api" + request->GetUrl(), *run->Auth().Token());
    ASSERT_TRUE(page->data.has_value());
    ASSERT_EQ(page->data->size(), server.at("data").size());
    ASSERT_EQ(page->data->size(), 7u);
    for (std::size_t i = 0; i < page->data->size(); ++i)
        ExpectTitle(*(*page->data)[i], server["data"][i]);

    ASSERT_TRUE(page->meta);
    const json& meta = server.at("meta");
    // The literal 2 shows that the requested page was honoured; the comparison with the server
    // alone would also pass if both sides reported page 1.
    EXPECT_EQ(page->meta->currentPage, 2);
    EXPECT_EQ(page->meta->currentPage, meta.at("current_page").get<int>());
    EXPECT_EQ(page->meta->perPage, meta.at("per_page").get<int>());
    EXPECT_EQ(page->meta->lastPage, meta.at("last_page").get<int>());
    EXPECT_EQ(page->meta->total, meta.at("total").get<int>());
    EXPECT_EQ(page->meta->from, meta.at("from").get<int>());
    EXPECT_EQ(page->meta->to, meta.at("to").get<int>());

    // The page is not made of empty values on both sides.
    std::set<std::string> types;
    for (const auto& toon : *page->data) {
        EXPECT_FALSE(toon->title.empty());
        EXPECT_FALSE(toon->semanticId.empty());
        EXPECT_FALSE(toon->media->empty());
        types.insert(toon->type);
    }
    // At least two types on one page show that the type filter let more than a single kind
    // through.
    EXPECT_GT(types.size(), 1u);
}

TEST_F(TitlesTest, LoadingAllPagesGivesTheWholeListInServerOrder)
{
    auto loading = Protocol::PaginationRequestExtensions::LoadAllPagesAsync<ListPublishedToonsResponse, ToonResource>(
        AllTitles(5), run->Client());
    // Loading the list takes several requests one page at a time, hence a limit given explicitly.
    ASSERT_TRUE(run->WaitFor(loading, 30000));
    ASSERT_TRUE(loading.IsCompletedSuccessfully());
    const auto& titles = loading.GetResult();
    // Every page went out once, with the page size asked for.
    // (The app's own start may have listed titles too, with its own page size.)
    json pages = json::array();
    // Wrapping the query in ampersands matches the whole parameter wherever it stands. A query
    // ending in per_page=50 becomes "&per_page=50&", which does not contain "&per_page=5&".
    for (const json& call : backEnd.RequestsTo("GET", "/api/v2/toons/toons"))
        if (("&" + call["query"].get<std::string>() + "&").find("&per_page=5&") != std::string::npos)
            pages.push_back(call);

    const json server =
        backEnd.GetJson("/api/v2/toons/toons?filter[type]=comic,novel,show,audio&include=media,tags&per_page=100",
                        *run->Auth().Token());
    ASSERT_EQ(titles.size(), server.at("data").size());
    // The total equals the number of titles received, which also proves that the single page of
    // 100 held the complete list.
    EXPECT_EQ(static_cast<int>(titles.size()), server.at("meta").at("total").get<int>());
    for (std::size_t i = 0; i < titles.size(); ++i)
        ExpectTitle(*titles[i], server["data"][i]);
    // Integer division rounded up: 12 titles give 16 / 5 = 3 pages, and 10 titles give 14 / 5 = 2.
    EXPECT_EQ(pages.size(), (titles.size() + 4) / 5);
}

TEST_F(TitlesTest, TagsCacheHoldsEveryTagAndLearnsTheTagsOfTitlePages)
{
    // The app's own cache, filled during the start.
    Protocol::TagsData& tags = run->Get<Protocol::TagsData>();
    // The cache is filled by its start task, so that task must have finished before the tags are
    // counted.
    auto start = run->StartTaskOf<Protocol::TagsData>();
    ASSERT_TRUE(run->WaitFor(start, 30000));
    ASSERT_TRUE(start.IsCompletedSuccessfully());

    const json server = backEnd.GetJson("/api/v1/tags?per_page=100", *run->Auth().Token());
    const auto cached = tags.GetTags();
    ASSERT_EQ(cached->size(), server.at("data").size());
    // Matching the total shows that one page of 100 was enough to compare the whole cache.
    EXPECT_EQ(static_cast<int>(cached->size()), server.at("meta").at("total").get<int>());
    std::set<std::string> kinds;
    for (const json& expected : server["data"]) {
        std::shared_ptr<TagResource> tag;
        ASSERT_TRUE(tags.TryGetTagBySemanticId(Text(expected, "semantic_id"), tag)) << expected.dump();
        ExpectTag(*tag, expected);
        kinds.insert(tag->type);
    }
    // The set must match exactly, so a new kind of tag on the back end fails here too.
    EXPECT_EQ(kinds, (std::set<std::string>{"content_type", "generic", "genre"}));

    // Tags of a page of titles are known to the cache.
    auto request = AllTitles(10);
    auto sending = request->SendAsync(run->Client());
    ASSERT_TRUE(run->WaitFor(sending));
    ASSERT_TRUE(sending.IsCompletedSuccessfully());
    // Only presence is checked here, by semantic id; the members were compared with the server's
    // above.
    for (const auto& toon : *sending.GetResult()->data)
        for (const auto& tag : *toon->tags) {
            std::shared_ptr<TagResource> known;
            EXPECT_TRUE(tags.TryGetTagBySemanticId(tag->semanticId, known)) << tag->semanticId;
        }
}

} // namespace
} // namespace Orvane::E2e
