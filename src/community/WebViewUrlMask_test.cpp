/*
 * Runs a table of addresses through MaskTokens and compares each result with the whole expected
 * address, so a change outside a token value fails just as a token left readable does.
 */
#include "src/community/WebViewUrlMask.h"

#include <gtest/gtest.h>

namespace Orvane {
namespace {

TEST(WebViewUrlMask, MasksEveryTokenValueAndKeepsTheRestOfTheAddress)
{
    struct Case {
        const char* url;
        const char* masked;
    };
    // The name has to match whole, though "Token" counts as well. An empty value is masked too,
    // while a bare "token" without "=" and one after "#" stay as written.
    const Case cases[] = {
        {"https://api.example.com/ugmc/redirect?token=s3cr3t&redirect_uri=%2Fbots",
         "https://api.example.com/ugmc/redirect?token=********&redirect_uri=%2Fbots"},
        {"http://127.0.0.1:9/home?a=1&Token=x&b=2#token=frag",
         "http://127.0.0.1:9/home?a=1&Token=********&b=2#token=frag"},
        {"http://127.0.0.1:9/home?token=&token=again", "http://127.0.0.1:9/home?token=********&token=********"},
        {"http://127.0.0.1:9/home?tokens=1&my_token=2&token", "http://127.0.0.1:9/home?tokens=1&my_token=2&token"},
        {"http://127.0.0.1:9/bots/abc", "http://127.0.0.1:9/bots/abc"},
        {"http://127.0.0.1:9/?", "http://127.0.0.1:9/?"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebViewUrlMask::MaskTokens(c.url), c.masked) << c.url;
}

} // namespace
} // namespace Orvane
