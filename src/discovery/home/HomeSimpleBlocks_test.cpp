/*
 * Runs a table of configs and user ids through HomeTabGoWebBlockComponent::Link and compares the
 * whole returned string. The expected links pin when the account parameter is appended, which
 * separator joins it, and that the parameter name is percent-encoded.
 */
#include "src/discovery/home/HomeSimpleBlocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/core/config/records/AppExternalUrlsConfig.h"

namespace Orvane::Discovery {
namespace {

TEST(HomeTabGoWebBlockComponentTest, TheLinkCarriesTheAccountOnlyWhenAskedAndJoinsAnExistingQuery)
{
    struct Case {
        const char* name;
        std::string url;
        bool apply;
        std::string parameter;
        int userId;
        std::string link;
    };
    // The separator follows the address: "?" when it has no query, "&" after an existing one,
    // nothing when it already ends in "?". User id 0 counts as no account and leaves the address
    // as it is.
    for (const Case& c : std::vector<Case>{
             {"an account", "https://web.example", true, "user_id", 42, "https://web.example?user_id=42"},
             {"no account yet", "https://web.example", true, "user_id", 0, "https://web.example"},
             {"no parameter name", "https://web.example", true, "", 42, "https://web.example"},
             {"not asked for", "https://web.example", false, "user_id", 42, "https://web.example"},
             {"an address with a query", "https://web.example/?ref=app", true, "user_id", 42,
              "https://web.example/?ref=app&user_id=42"},
             {"an address ending its query", "https://web.example/?", true, "user_id", 42,
              "https://web.example/?user_id=42"},
             {"a name that needs encoding", "https://web.example", true, "user id&x", 42,
              "https://web.example?user%20id%26x=42"},
             {"no address", "", true, "user_id", 42, ""},
         }) {
        // Names the failing row, since all rows share one EXPECT_EQ.
        SCOPED_TRACE(c.name);
        AppExternalUrlsConfig config;
        config.webVersionUrl = c.url;
        config.isApplyWebUrlParameter = c.apply;
        config.userIdUrlParameter = c.parameter;
        EXPECT_EQ(HomeTabGoWebBlockComponent::Link(config, c.userId), c.link);
    }
}

} // namespace
} // namespace Orvane::Discovery
