/*
 * Checks the sort order from the request parameter to the sorted ids. Each test builds a small
 * fixture, sorts pointers into it through FromRequest and Apply, and compares the ids or the error
 * that comes out. The fixtures are not resized once pointers to them are taken, as that would
 * leave the pointers dangling.
 */
#include "devserver/ToonOrder.h"

#include <gtest/gtest.h>

#include "devserver/ApiError.h"

namespace Quillora::DevServer {
namespace {

httplib::Request WithSort(const std::string& sort)
{
    httplib::Request req;
    req.params.emplace("sort", sort);
    return req;
}

std::vector<int> Ids(const std::vector<const CatalogueToon*>& toons)
{
    std::vector<int> ids;
    ids.reserve(toons.size());
    for (const auto* t : toons)
        ids.push_back(t->id);
    return ids;
}

TEST(ToonOrder, SortsByTheCommonKeysBothWaysAndKeepsTiesInPlace)
{
    std::vector<CatalogueToon> fixture(4);
    const char* titles[] = {"b", "a", "c", "a"};
    const int views[] = {5, 9, 5, 1};
    const int64_t last[] = {30, 10, 20, 40};
    for (int i = 0; i < 4; ++i) {
        fixture[i].id = i + 1;
        fixture[i].title = titles[i];
        fixture[i].viewsCount = views[i];
        fixture[i].lastEpisodeAt = last[i];
    }
    struct Case {
        const char* sort;
        std::vector<int> ids;
    };
    // Titles 2 and 4 share the title "a", and 1 and 3 share 5 views. Both pairs keep that order in
    // either direction: "title" gives 2, 4, 1, 3 and "-title" gives 3, 1, 2, 4, not 3, 1, 4, 2.
    for (const Case& c : {Case{"title", {2, 4, 1, 3}}, Case{"-title", {3, 1, 2, 4}}, Case{"views", {4, 1, 3, 2}},
                          Case{"-views", {2, 1, 3, 4}}, Case{"lastEpisodeDate", {2, 3, 1, 4}},
                          Case{"-lastEpisodeDate", {4, 1, 3, 2}}}) {
        std::vector<const CatalogueToon*> toons;
        toons.reserve(fixture.size());
        for (const auto& t : fixture)
            toons.push_back(&t);
        auto order = ToonOrder::FromRequest(WithSort(c.sort));
        ASSERT_TRUE(order) << c.sort;
        order->Apply(toons, ToonOrder::Common(order->Key()));
        EXPECT_EQ(Ids(toons), c.ids) << c.sort;
    }
}

TEST(ToonOrder, ValuesMissingForATitleCountAsZero)
{
    std::vector<CatalogueToon> fixture(3);
    for (int i = 0; i < 3; ++i)
        fixture[i].id = i + 1;
    const std::map<int, int64_t> openedAt{{1, 50}, {3, -5}};
    std::vector<const CatalogueToon*> toons{&fixture[0], &fixture[1], &fixture[2]};
    // Title 2 has no value and counts as 0, so descending it falls between 50 and -5. The key
    // itself is not looked up here, since Apply needs only the comparator.
    ToonOrder::FromRequest(WithSort("-lastOpened"))->Apply(toons, ToonOrder::ByValue(openedAt));
    EXPECT_EQ(Ids(toons), (std::vector<int>{1, 2, 3}));
}

TEST(ToonOrder, AnUnknownKeyIsABadRequestAndNoSortIsNoOrder)
{
    EXPECT_FALSE(ToonOrder::FromRequest(httplib::Request{}));
    EXPECT_FALSE(ToonOrder::FromRequest(WithSort("")));
    for (const char* sort : {"rating", "-", "-rating", "--title"}) {
        auto order = ToonOrder::FromRequest(WithSort(sort));
        ASSERT_TRUE(order);
        // An empty list is enough: Apply checks the comparator before it sorts.
        std::vector<const CatalogueToon*> toons;
        try {
            order->Apply(toons, ToonOrder::Common(order->Key()));
            ADD_FAILURE() << sort << " was accepted";
        } catch (const ApiError& e) {
            EXPECT_EQ(e.Status(), 400);
            // The message quotes the parameter as it was sent, with its dash, not the key cut from
            // it.
            EXPECT_EQ(std::string(e.what()), std::string("Unknown sort key '") + sort + "'.");
        }
    }
}

} // namespace
} // namespace Quillora::DevServer
