/*
 * Checks the origin form and the fake view by playing both sides: the tests call the view through
 * IWebView as the app would, then act as engine and page through factory.Last(). Callbacks write
 * into a Recorded, which is compared with the expected events. Without autoRespond a load
 * completes when the test says so; with it, a Loop is stepped by frames.
 */
#include "platform/webview/FakeWebView.h"

#include "platform/runtime/Loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform {
namespace {

TEST(WebViewOriginTest, GivesSchemeHostAndPortInOneForm)
{
    struct Case {
        const char* url;
        const char* origin;
    };
    // Beyond the plain forms: user info is dropped and 0443 becomes 443, 99999 fails as above
    // 65535, 12a as not a number, and addresses without a host give an empty origin.
    const Case cases[] = {
        {"http://127.0.0.1:4321/community/bots?x=1", "http://127.0.0.1:4321"},
        {"HTTP://Example.COM/a", "http://example.com:80"},
        {"https://example.com", "https://example.com:443"},
        {"https://user:pw@example.com:0443#frag", "https://example.com:443"},
        {"http://[::1]:8080/", "http://[::1]:8080"},
        {"http://example.com:99999/", ""},
        {"http://example.com:12a/", ""},
        {"data:text/html,<p>x</p>", ""},
        {"about:blank", ""},
        {"file:///tmp/page.html", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebViewOrigin(c.url), c.origin) << c.url;
}

struct Recorded {
    // One list shared by the load, error and HTTP callbacks, so their order relative to each other
    // can be compared, not just their presence.
    std::vector<std::string> order;
    std::vector<WebViewMessage> messages;
};

// The callbacks hold `r` by reference, so it has to be alive whenever one is raised.
WebViewCallbacks RecordInto(Recorded& r)
{
    WebViewCallbacks callbacks;
    callbacks.onStarted = [&r](const std::string& url) { r.order.push_back("started " + url); };
    callbacks.onLoaded = [&r](const std::string& url) { r.order.push_back("loaded " + url); };
    callbacks.onError = [&r](const std::string& message) { r.order.push_back("error " + message); };
    callbacks.onHttpError = [&r](const std::string& status) { r.order.push_back("http " + status); };
    callbacks.onMessage = [&r](const WebViewMessage& m) { r.messages.push_back(m); };
    return callbacks;
}

TEST(FakeWebViewTest, ReportsAnHttpErrorBeforeThePageLoaded)
{
    FakeWebViewFactory factory;
    std::unique_ptr<IWebView> view = factory.Create();
    Recorded r;
    view->Init(RecordInto(r), {});
    FakeWebView* fake = factory.Last();
    // Last() gives the concrete type needed to play the engine; this confirms it is the same
    // object that Create returned.
    ASSERT_EQ(fake, view.get());
    EXPECT_FALSE(view->IsInitialized());
    fake->CompleteInit();
    EXPECT_TRUE(view->IsInitialized());

    view->LoadUrl("http://127.0.0.1:5000/missing");
    // Without autoRespond the load stays pending until CompleteLoad.
    EXPECT_TRUE(r.order.empty());
    fake->CompleteLoad(404);
    EXPECT_EQ(r.order, (std::vector<std::string>{"started http://127.0.0.1:5000/missing", "http 404",
                                                 "loaded http://127.0.0.1:5000/missing"}));
    ASSERT_EQ(fake->Loads().size(), 1u);
    EXPECT_FALSE(fake->Loads()[0].html.has_value());
}

TEST(FakeWebViewTest, MessagesCarryTheirFrameAndTheOriginOfTheCurrentAddress)
{
    FakeWebViewFactory factory;
    std::unique_ptr<IWebView> view = factory.Create();
    Recorded r;
    view->Init(RecordInto(r), {});
    view->LoadUrl("http://127.0.0.1:5000/page");
    // No origin is given, so it is derived from the loaded address: path cut, port kept.
    factory.Last()->PostMessage("hello");
    // An explicit origin passes through unchanged, even though the view's address is another.
    factory.Last()->PostMessage("from a frame", false, "http://evil.test:80");
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_EQ(r.messages[0].text, "hello");
    EXPECT_TRUE(r.messages[0].isTopFrame);
    EXPECT_EQ(r.messages[0].origin, "http://127.0.0.1:5000");
    EXPECT_FALSE(r.messages[1].isTopFrame);
    EXPECT_EQ(r.messages[1].origin, "http://evil.test:80");
}

TEST(FakeWebViewTest, HistoryMovesBackAndANewEntryDropsTheForwardPart)
{
    FakeWebViewFactory factory;
    std::unique_ptr<IWebView> view = factory.Create();
    FakeWebView& fake = *factory.Last();
    EXPECT_FALSE(view->CanGoBack());
    view->LoadUrl("http://h/a");
    fake.PushHistory("http://h/b");
    fake.PushHistory("http://h/c");
    // Two steps take the index from 2 to 0, so b and c become the forward part.
    view->GoBack();
    view->GoBack();
    EXPECT_EQ(view->Url(), "http://h/a");
    EXPECT_FALSE(view->CanGoBack());
    // d replaces b and c: the history is now a, d, which is why one step back reaches a.
    fake.PushHistory("http://h/d");
    EXPECT_EQ(view->Url(), "http://h/d");
    view->GoBack();
    EXPECT_EQ(view->Url(), "http://h/a");
    // Calls are counted whether or not they move: two before d was pushed, one after.
    EXPECT_EQ(fake.BackCalls(), 3);
}

TEST(FakeWebViewTest, CameraIsDeniedUntilADecisionAllowsIt)
{
    FakeWebViewFactory factory;
    std::unique_ptr<IWebView> view = factory.Create();
    EXPECT_FALSE(factory.Last()->RequestCamera("http://127.0.0.1:5000"));
    view->SetCameraAccessDecision([](const std::string& origin) { return origin == "http://127.0.0.1:5000"; });
    EXPECT_TRUE(factory.Last()->RequestCamera("http://127.0.0.1:5000"));
    // Only the port differs, which makes it another origin.
    EXPECT_FALSE(factory.Last()->RequestCamera("http://127.0.0.1:5001"));
}

TEST(FakeWebViewTest, AutoRespondingViewsLoadOnTheNextFrameAndNothingRunsAfterTheyAreGone)
{
    // With a loop present the fake posts its completions, so RunFrames decides when they run.
    Loop loop;
    FakeWebViewFactory factory(true);
    std::unique_ptr<IWebView> view = factory.Create();
    Recorded r;
    view->Init(RecordInto(r), {});
    EXPECT_TRUE(view->IsInitialized());
    view->LoadUrl("http://h/a");
    std::optional<std::string> result;
    bool answered = false;
    factory.Last()->scriptAnswer = [](const std::string&) { return std::optional<std::string>("42"); };
    view->EvaluateJs("6 * 7", [&](std::optional<std::string> value) {
        answered = true;
        result = std::move(value);
    });
    EXPECT_TRUE(r.order.empty());
    EXPECT_FALSE(answered);
    loop.RunFrames(1);
    EXPECT_EQ(r.order, (std::vector<std::string>{"started http://h/a", "loaded http://h/a"}));
    EXPECT_TRUE(answered);
    EXPECT_EQ(result, "42");
    EXPECT_EQ(factory.Last()->Scripts(), std::vector<std::string>{"6 * 7"});

    // The reload is posted, and the view destroyed before the frame that would run it. The
    // recorded order therefore keeps just the two entries of the first load.
    view->Reload();
    view.reset();
    EXPECT_EQ(factory.Last(), nullptr);
    loop.RunFrames(1);
    EXPECT_EQ(r.order.size(), 2u);
}

} // namespace
} // namespace Platform
