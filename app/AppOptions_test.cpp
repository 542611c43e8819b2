/*
 * Checks the command-line parser through its public function. One test passes good options in a
 * single command line and then looks at the defaults; the other feeds bad command lines and looks
 * for the telling part of each message. Both go through a helper that returns the result, the
 * options and the error together.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Parsed {
    bool ok;
    Orvane::AppOptions options;
    std::string error;
};

// Takes the list by value so that it can put a program name at index 0. The parser skips that
// entry, so without it the first option under test would go unread.
Parsed Parse(std::vector<const char*> args)
{
    args.insert(args.begin(), "quillora");
    Parsed parsed;
    parsed.ok = Orvane::ParseAppOptions(static_cast<int>(args.size()), args.data(), parsed.options, parsed.error);
    return parsed;
}

} // namespace

// --api uses the inline form and the other values stand as separate arguments, so both ways of
// reading a value run in one walk.
TEST(AppOptions, ReadsEveryOption)
{
    Parsed p = Parse({"--data-dir", "d", "--api=http://127.0.0.1:9", "--community", "http://127.0.0.1:10", "--pvs",
                      "http://127.0.0.1:11", "--headless", "--open-urls", "--frames", "10", "--screenshot", "frame.png",
                      "--start-times", "--deep-link", "quillora://open?deep_link_value=x"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_TRUE(p.options.startTimes);
    EXPECT_TRUE(p.options.openUrls);
    EXPECT_EQ(p.options.dataDir, "d");
    EXPECT_EQ(p.options.apiRoot, "http://127.0.0.1:9");
    EXPECT_EQ(p.options.communityRoot, "http://127.0.0.1:10");
    EXPECT_EQ(p.options.pvsRoot, "http://127.0.0.1:11");
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.frames, 10);
    EXPECT_EQ(p.options.screenshot, "frame.png");
    EXPECT_EQ(p.options.deepLink, "quillora://open?deep_link_value=x");
    EXPECT_FALSE(p.options.help);

    // An address with a path, and one whose host is a bracketed IPv6 literal with a port. Both
    // must arrive unchanged, since the check only looks at slices of the text.
    for (const char* address : {"https://api.example.com/v1", "http://[::1]:8080"}) {
        Parsed api = Parse({"--api", address});
        ASSERT_TRUE(api.ok) << api.error;
        EXPECT_EQ(api.options.apiRoot, address);
    }

    // With no arguments the loop body never runs and the fields keep their initial values.
    Parsed none = Parse({});
    ASSERT_TRUE(none.ok);
    EXPECT_EQ(none.options.frames, -1);
    EXPECT_FALSE(none.options.openUrls);
}

TEST(AppOptions, RejectsBadInputWithAMessage)
{
    struct Case {
        std::vector<const char*> args;
        // Text the error must contain: the option's name, or the refused value where the message
        // quotes it.
        const char* mentions;
    };
    // Bare "--pvs" fails for want of a next argument, while "--api=" has a value, the empty one,
    // and fails later in the address check.
    const std::vector<Case> cases = {
        {{"--bogus"}, "--bogus"},
        {{"--frames"}, "--frames"},
        {{"--frames", "ten"}, "ten"},
        {{"--frames", "-3"}, "-3"},
        {{"--frames", "5x"}, "5x"},
        {{"--data-dir="}, "--data-dir"},
        {{"--headless=yes"}, "--headless"},
        {{"--start-times=1"}, "--start-times"},
        {{"--screenshot"}, "--screenshot"},
        {{"--screenshot="}, "--screenshot"},
        {{"--api", "not-a-url"}, "--api"},
        {{"--api", "ftp://x"}, "'ftp://x'"},
        {{"--api="}, "--api"},
        {{"--api", "http://"}, "--api"},
        {{"--api", "https:///path"}, "--api"},
        {{"--api", "//host"}, "--api"},
        {{"--pvs", "pvs.example.com"}, "--pvs"},
        {{"--pvs"}, "--pvs"},
        {{"--api", "HTTP-ish://x"}, "--api"},
        {{"--community", "ftp://x"}, "'ftp://x'"},
        {{"--community", "//host"}, "--community"},
        {{"--community"}, "--community"},
        {{"--deep-link"}, "--deep-link"},
        {{"--deep-link", "https://example.com/?deep_link_value=x"}, "'https://example.com/?deep_link_value=x'"},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.args);
        EXPECT_FALSE(p.ok) << c.mentions;
        EXPECT_NE(p.error.find(c.mentions), std::string::npos) << p.error;
    }
}
