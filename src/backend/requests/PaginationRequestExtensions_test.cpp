/*
 * Runs LoadAllPagesAsync with a client that talks HTTP to a test server, so the paging parameters
 * and the locale are checked as the server received them.
 */
#include "src/backend/requests/PaginationRequestExtensions.h"

#include "src/backend/client/ClientDoubles_testsupport.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/requests/catalogue/ListPublishedToonsRequest.h"
#include "src/backend/resources/PagedListServer_testsupport.h"

#include <gtest/gtest.h>

namespace Orvane::Protocol {
namespace {

TEST(PaginationRequestExtensionsTest, LoadsAWholeListPageAfterPageOverHttp)
{
    Testing::PagedListServer server;
    server.Serve("/api/v2/toons/toons", [](const std::string&) {
        std::vector<nlohmann::json> toons;
        // 45 items at 20 per page make three pages of 20, 20 and 5. The ids start at 1001, so
        // position i must hold 1001 + i.
        for (int id = 1; id <= 45; ++id)
            toons.push_back({{"id", 1000 + id}, {"type", "comic"}});
        return toons;
    });
    Testing::ClientHarness harness;
    harness.Start(true, server.Root());

    auto request = std::make_shared<ListPublishedToonsRequest>();
    request->perPage = 20;
    request->SetLocale("de");
    auto task = PaginationRequestExtensions::LoadAllPagesAsync<ListPublishedToonsResponse, ToonResource>(
        request, *harness.client);
    // The answers arrive over HTTP here, so the task is awaited before its result is read.
    ASSERT_TRUE(harness.WaitFor(task));
    ASSERT_TRUE(task.IsCompletedSuccessfully());

    const auto& toons = task.GetResult();
    ASSERT_EQ(toons.size(), 45u);
    for (std::size_t i = 0; i < toons.size(); ++i)
        EXPECT_EQ(toons[i]->id, 1001 + static_cast<int>(i));

    const auto asked = server.AskedFor();
    ASSERT_EQ(asked.size(), 3u);
    // A page is asked for only after the one before it has arrived, so the order of the calls is
    // fixed.
    for (std::size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(asked[i].page, std::to_string(i + 1));
        EXPECT_EQ(asked[i].perPage, "20");
        EXPECT_EQ(asked[i].locale, "de");
    }
}

} // namespace
} // namespace Orvane::Protocol
