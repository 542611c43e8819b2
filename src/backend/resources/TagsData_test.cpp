/*
 * Runs TagsData through the harness's client against a loopback server that pages generated tags,
 * then reads the cache, the update count and the recorded requests. Serve must come before Make:
 * it registers the list and starts the client with the server's address, and the constructor
 * called by Make begins loading right away. Load results are waited for through the harness, while
 * title pages are handed straight to the client's listeners, so their effect is checked without
 * waiting.
 */
#include "src/backend/resources/TagsData.h"

#include "src/backend/client/ClientDoubles_testsupport.h"
#include "src/backend/client/NetworkException.h"
#include "src/backend/records/responses/ListPublishedToonsResponse.h"
#include "src/backend/records/responses/SearchResponse.h"
#include "src/backend/resources/PagedListServer_testsupport.h"
#include "src/backend/resources/TagTypeExtensions.h"
#include "src/backend/resources/TagsLoadingException.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>

namespace Orvane::Protocol {
namespace {

nlohmann::json Tag(int id, const std::string& type, const std::string& name)
{
    return {{"id", id}, {"semantic_id", "tag-" + std::to_string(id)}, {"name", name}, {"type", type}};
}

class TagsDataTest : public ::testing::Test {
protected:
    void Serve(int count)
    {
        server.Serve("/api/v1/tags", [this, count](const std::string& locale) {
            std::vector<nlohmann::json> tags;
            // Odd ids are genres and even ones generic. The locale goes into the name, so tag 1 is
            // "en 1" or "de 1" and shows which language it was loaded in.
            for (int id = 1; id <= count; ++id)
                tags.push_back(Tag(id, id % 2 ? "genre" : "generic", locale + " " + std::to_string(id)));
            served.fetch_add(1);
            return tags;
        });
        harness.Start(true, server.Root());
    }

    std::unique_ptr<TagsData> Make()
    {
        auto made = std::make_unique<TagsData>(*harness.client, harness.localization);
        // The constructor has already begun the load, so the update that ends it is counted too.
        updates = 0;
        subscription = made->OnTagsUpdated().Subscribe([this] { ++updates; });
        return made;
    }

    static std::shared_ptr<TagResource> TagRecord(int id, std::string name)
    {
        auto tag = std::make_shared<TagResource>();
        tag->id = id;
        tag->name = std::move(name);
        tag->type = "generic";
        return tag;
    }
    static std::shared_ptr<ToonResource> TitleWith(std::vector<std::shared_ptr<TagResource>> tags)
    {
        auto toon = std::make_shared<ToonResource>();
        toon->tags = std::move(tags);
        return toon;
    }

    Testing::PagedListServer server;
    Testing::ClientHarness harness;
    std::atomic<int> served{0};
    int updates = 0;
    Platform::Subscription subscription;
};

TEST_F(TagsDataTest, LoadsEveryTagInPagesOfAHundredBeforeTheStartCompletes)
{
    Serve(250);
    auto tags = Make();
    Platform::Task<> start = tags->StartInitializationAsync({});
    ASSERT_TRUE(harness.WaitFor(start));
    ASSERT_TRUE(start.IsCompletedSuccessfully());

    // A set, because the order in which the pages are asked for does not matter. 250 tags at 100 a
    // page need 3 requests, and the separate count rules out a repeated one.
    std::set<std::string> pages;
    for (const auto& asked : server.AskedFor()) {
        EXPECT_EQ(asked.perPage, "100");
        EXPECT_EQ(asked.locale, "en");
        pages.insert(asked.page);
    }
    EXPECT_EQ(server.AskedFor().size(), 3u);
    EXPECT_EQ(pages, (std::set<std::string>{"1", "2", "3"}));
    EXPECT_EQ(tags->GetTags()->size(), 250u);
    EXPECT_EQ(updates, 1);

    std::shared_ptr<TagResource> found;
    ASSERT_TRUE(tags->TryGetTagBySemanticId("tag-250", found));
    EXPECT_EQ(found->id, 250);
    EXPECT_FALSE(tags->TryGetTagBySemanticId("tag-251", found));
    // A failed lookup clears the result that the earlier one left.
    EXPECT_EQ(found, nullptr);

    const auto genres = tags->GetTags(TagType::Genre);
    EXPECT_EQ(genres.size(), 125u);
    for (const auto& genre : genres)
        EXPECT_EQ(genre->type, "genre");
    EXPECT_TRUE(tags->GetTags(TagType::ContentType).empty());
}

TEST_F(TagsDataTest, AnEmptyTagListCompletesTheStart)
{
    // With no tags the server still reports one page and a total of 0, so the load ends with an
    // empty list and still raises its event.
    Serve(0);
    auto tags = Make();
    Platform::Task<> start = tags->StartInitializationAsync({});
    ASSERT_TRUE(harness.WaitFor(start));
    EXPECT_TRUE(start.IsCompletedSuccessfully());
    EXPECT_TRUE(tags->GetTags()->empty());
    EXPECT_EQ(updates, 1);
}

TEST_F(TagsDataTest, AFailedTagsPageFailsTheStartWithThePageFailureInside)
{
    // Set before Make, since loading begins in the constructor.
    server.SetStatus(500);
    Serve(10);
    auto tags = Make();
    Platform::Task<> start = tags->StartInitializationAsync({});
    ASSERT_TRUE(harness.WaitFor(start));
    ASSERT_TRUE(start.IsFaulted());
    try {
        start.GetResult();
        FAIL();
    } catch (const TagsLoadingException& failure) {
        EXPECT_STREQ(failure.what(), "Tags loading failed on launch");
        try {
            std::rethrow_exception(failure.InnerException());
        } catch (const Network::NetworkException& inner) {
            EXPECT_EQ(inner.statusCode, 500);
        }
    }
    EXPECT_TRUE(tags->GetTags()->empty());
    EXPECT_EQ(updates, 0);
}

TEST_F(TagsDataTest, ALanguageChangeKeepsTheOldTagsUntilTheNewListIsComplete)
{
    Serve(150);
    auto tags = Make();
    Platform::Task<> start = tags->StartInitializationAsync({});
    ASSERT_TRUE(harness.WaitFor(start));
    // Kept so that only the reload's pages are counted: 150 tags at 100 a page make 2.
    const int askedBefore = served.load();
    updates = 0;

    // The code changes before the event is raised, so requests made in answer to it carry the new
    // language.
    harness.localization.code = "de";
    harness.localization.languageChanged.Invoke("de");
    // Looked up right after the event, without waiting: the new list is not complete and the old
    // one must still answer.
    std::shared_ptr<TagResource> found;
    ASSERT_TRUE(tags->TryGetTagBySemanticId("tag-1", found));
    EXPECT_EQ(found->name, "en 1");

    ASSERT_TRUE(harness.WaitUntil([&] { return updates > 0; }));
    ASSERT_TRUE(tags->TryGetTagBySemanticId("tag-1", found));
    EXPECT_EQ(found->name, "de 1");
    EXPECT_EQ(tags->GetTags()->size(), 150u);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(served.load() - askedBefore, 2) << "two pages in the new language";
}

TEST_F(TagsDataTest, TitlePagesAddUnknownTagsWithOneEventAndNeverReplaceCachedOnes)
{
    Serve(3);
    auto tags = Make();
    Platform::Task<> start = tags->StartInitializationAsync({});
    ASSERT_TRUE(harness.WaitFor(start));
    auto before = tags->GetTags();
    updates = 0;

    ListPublishedToonsResponse known;
    // Nothing here is new: id 2 is cached, though under another name, and the null title and null
    // tag are skipped. So no event is raised and the cached name stays.
    known.data =
        std::vector<std::shared_ptr<ToonResource>>{TitleWith({TagRecord(2, "renamed")}), nullptr, TitleWith({nullptr})};
    harness.client->InvokeGlobalResponseListeners(known);
    EXPECT_EQ(updates, 0);
    std::shared_ptr<TagResource> found;
    ASSERT_TRUE(tags->TryGetTagBySemanticId("tag-2", found));
    EXPECT_EQ(found->name, "en 2");

    SearchResponse search;
    // Ids 40 and 41 are new and 1 is cached, so the 3 tags become 5. Two titles bring them, yet
    // the page raises one event. The last title has no tag list and is skipped.
    search.data = std::vector<std::shared_ptr<ToonResource>>{TitleWith({TagRecord(40, "new a")}),
                                                             TitleWith({TagRecord(41, "new b"), TagRecord(1, "x")}),
                                                             std::make_shared<ToonResource>()};
    harness.client->InvokeGlobalResponseListeners(search);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(tags->GetTags()->size(), 5u);
    EXPECT_EQ(before->size(), 3u) << "a list handed out earlier does not change under its reader";
}

TEST_F(TagsDataTest, DisposalDetachesFromTheClient)
{
    Serve(3);
    auto tags = Make();
    Platform::Task<> start = tags->StartInitializationAsync({});
    ASSERT_TRUE(harness.WaitFor(start));
    tags->Dispose();
    // Zeroed after disposal, so only what the page of titles and the language change might still
    // cause is counted.
    updates = 0;

    ListPublishedToonsResponse page;
    page.data = std::vector<std::shared_ptr<ToonResource>>{TitleWith({TagRecord(9, "new")})};
    harness.client->InvokeGlobalResponseListeners(page);
    harness.localization.languageChanged.Invoke("fr");
    EXPECT_EQ(updates, 0);
    // Disposal stops the updates but leaves the cached list readable.
    EXPECT_EQ(tags->GetTags()->size(), 3u);
}

TEST(TagTypeExtensionsTest, NamesAndContentTypeIds)
{
    EXPECT_EQ(TagTypeExtensions::GetTagTypeName(TagType::Genre), "genre");
    EXPECT_EQ(TagTypeExtensions::GetTagTypeName(TagType::Generic), "generic");
    EXPECT_EQ(TagTypeExtensions::GetTagTypeName(TagType::ContentType), "content_type");
    EXPECT_THROW(TagTypeExtensions::GetTagTypeName(static_cast<TagType>(7)), std::invalid_argument);
    // The ids 0 to 3 are the whole content type range, so -1 and 4 test its edges.
    for (int id : {0, 1, 2, 3})
        EXPECT_TRUE(TagTypeExtensions::IdIsContentType(id)) << id;
    for (int id : {-1, 4})
        EXPECT_FALSE(TagTypeExtensions::IdIsContentType(id)) << id;
}

} // namespace
} // namespace Orvane::Protocol
