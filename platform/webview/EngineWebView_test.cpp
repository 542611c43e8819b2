/*
 * Checks the web view end to end by loading small pages from loopback HTTP servers and observing
 * what comes back. The fixture's callbacks append load events and page messages to two vectors,
 * and the tests compare those vectors with the exact sequence they expect. The view answers
 * asynchronously, so waiting means running the loop until a condition holds, with WaitMs as the
 * limit. Script evaluation wraps the same wait and serves to read page state such as its text or
 * size. The factory has to exist before a view, and the view has to finish initializing before it
 * is given a URL.
 */
#include "platform/webview/EngineWebView.h"

#include "platform/net/LoopbackServer_testsupport.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Screen.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// These run against the real browser engine and need a display (ctest runs them under Xvfb).
namespace Platform {
namespace {

// Generous: the first load also starts the engine's processes.
constexpr double WaitMs = 15000;

// Walks the text one sequence at a time: the lead byte says how many continuation bytes must
// follow, and each of those must have 10 as its top bits. Empty text passes.
bool IsValidUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Bytes that cannot start a sequence give -1. For example 0xE2 >> 4 is 0xE, so two bytes
        // follow, while 0x80 (a continuation byte) and 0xFF match no pattern.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // Rejects a sequence cut off by the end of the text, before the loop below indexes past
        // it. With two bytes left and a lead that needs two more, 0 + 2 >= 2 fails the text. For a
        // single byte the added 1 keeps the test from firing on the last character.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0))
            return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) >> 6) != 0x2)
                return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// A loopback port that was free a moment ago and has nobody listening.
int ClosedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and bind lets the kernel choose a free one, which getsockname then
    // reads back. The socket never listens, and closing it gives the port up. The result is 0 if
    // either call fails.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// Fixture with one factory, one initialized view and one page server per test. Events and messages
// accumulate for the whole test unless the test clears them.
class EngineWebViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Screen::SetSize(200, 300);
        factory = EngineWebViewFactory::TryCreate(loop);
        // Skipping returns from SetUp at once, so the view stays null. The test body is then not
        // run, but TearDown still is, and resetting null pointers there does nothing.
        if (!factory)
            GTEST_SKIP() << "no display";
        page.Routes().Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body><p>page</p></body></html>", "text/html");
        });
        page.Routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("<html><body>not here</body></html>", "text/html");
        });
        page.Routes().Get("/post", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body><script>window.quillora.postMessage('hello');</script></body></html>",
                            "text/html");
        });
        page.Routes().Get("/red", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body style='margin:0;background:#ff0000'></body></html>", "text/html");
        });
        page.Routes().Get("/camera", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body><script>"
                            "navigator.mediaDevices.getUserMedia({video: true})"
                            ".then(function () { window.quillora.postMessage('granted'); })"
                            ".catch(function (e) { window.quillora.postMessage('refused ' + e.name); });"
                            "</script></body></html>",
                            "text/html");
        });
        page.Routes().Get("/odd", [](const httplib::Request&, httplib::Response& res) {
            // A mebibyte, a lone surrogate, and bytes that are not UTF-8 in the page's own source.
            res.set_content("<html><body><script>"
                            "window.quillora.postMessage('x'.repeat(1048576));"
                            "window.quillora.postMessage('\\uD800 alone');"
                            "window.quillora.postMessage('\xff\xfe bytes');"
                            "window.quillora.postMessage({ toString: function () { return 'object'; } });"
                            "window.quillora.postMessage('end');"
                            "</script></body></html>",
                            "text/html; charset=utf-8");
        });
        page.Start();
        RecreateView();
    }

    // Replaces the view with a newly initialized one. The new view is created before the
    // assignment destroys the old one, and the recorded events and messages are kept.
    void RecreateView()
    {
        view = factory->Create();
        WebViewCallbacks callbacks;
        callbacks.onStarted = [this](const std::string& url) { events.push_back("started " + url); };
        callbacks.onLoaded = [this](const std::string& url) { events.push_back("loaded " + url); };
        callbacks.onHttpError = [this](const std::string& status) { events.push_back("http " + status); };
        // Drops the error's text, so tests can match the plain word whatever the engine's wording
        // is.
        callbacks.onError = [this](const std::string&) { events.push_back("error"); };
        callbacks.onMessage = [this](const WebViewMessage& m) { messages.push_back(m); };
        view->Init(std::move(callbacks), {});
        // A failed assertion here leaves only this helper; the caller carries on.
        ASSERT_TRUE(loop.RunUntil([this] { return view->IsInitialized(); }, WaitMs));
    }

    void TearDown() override
    {
        // The host is set outside the fixture, so it would carry over from the margins test into
        // later ones.
        SetWebViewHost(nullptr);
        // The view goes before the factory, which keeps raw pointers to its live views. It also
        // goes before the event and message vectors its callbacks write to: they are declared
        // after it, so they would otherwise be destroyed first.
        view.reset();
        factory.reset();
        Screen::Reset();
    }

    // Searches everything recorded so far, so an event from an earlier load of the same URL also
    // counts.
    bool Seen(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }

    void LoadAndWait(const std::string& url)
    {
        view->LoadUrl(url);
        // Waiting for an error as well makes a failed load end the wait at once instead of using
        // up the whole time limit.
        ASSERT_TRUE(loop.RunUntil([&] { return Seen("loaded " + url) || Seen("error"); }, WaitMs));
        ASSERT_FALSE(Seen("error"));
    }

    // Turns the callback's answer into a return value by running the loop until it arrives. A
    // script that throws gives nullopt, and so does a timeout, which also marks the test as
    // failed. EXPECT is used because ASSERT cannot return from a function that has a result.
    std::optional<std::string> Evaluate(const std::string& script)
    {
        bool done = false;
        std::optional<std::string> result;
        view->EvaluateJs(script, [&](std::optional<std::string> value) {
            done = true;
            result = std::move(value);
        });
        EXPECT_TRUE(loop.RunUntil([&] { return done; }, WaitMs));
        return result;
    }

    bool HasMessage(const std::string& text) const
    {
        return std::any_of(messages.begin(), messages.end(), [&](const WebViewMessage& m) { return m.text == text; });
    }

    Loop loop;
    std::unique_ptr<EngineWebViewFactory> factory;
    Testing::LoopbackServer page;
    std::unique_ptr<IWebView> view;
    std::vector<std::string> events;
    std::vector<WebViewMessage> messages;
};

TEST_F(EngineWebViewTest, LoadsAPageAndReportsItsStartAndEnd)
{
    const std::string url = page.Url("/page");
    LoadAndWait(url);
    // Comparing the whole vector also rules out repeated or additional events.
    EXPECT_EQ(events, (std::vector<std::string>{"started " + url, "loaded " + url}));
    EXPECT_EQ(view->Url(), url);
    EXPECT_EQ(Evaluate("document.body.innerText"), "page");
}

TEST_F(EngineWebViewTest, ReportsTheMainFramesHttpErrorBeforeItsPageLoaded)
{
    const std::string url = page.Url("/missing");
    LoadAndWait(url);
    // An error status with a body is still a completed load: the 404 is reported between start and
    // end, and the error callback stays silent.
    EXPECT_EQ(events, (std::vector<std::string>{"started " + url, "http 404", "loaded " + url}));
}

TEST_F(EngineWebViewTest, ReportsALoadThatGetsNoAnswerAsAnError)
{
    const std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/gone";
    // Loads directly, because LoadAndWait treats an error as a failure.
    view->LoadUrl(url);
    ASSERT_TRUE(loop.RunUntil([&] { return Seen("error"); }, WaitMs)) << ::testing::PrintToString(events);
    EXPECT_FALSE(Seen("loaded " + url));
}

TEST_F(EngineWebViewTest, AMessageOfTheTopFrameArrivesWithItsOrigin)
{
    LoadAndWait(page.Url("/post"));
    ASSERT_TRUE(loop.RunUntil([&] { return !messages.empty(); }, WaitMs));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "hello");
    EXPECT_TRUE(messages[0].isTopFrame);
    // The origin is scheme, host and port, without the page's path.
    EXPECT_EQ(messages[0].origin, "http://127.0.0.1:" + std::to_string(page.Port()));
}

TEST_F(EngineWebViewTest, ASubFrameCannotPost)
{
    // The frame comes from another origin and tries every road it can see, then tells the top
    // page, which posts last: anything the frame got through would arrive first.
    Testing::LoopbackServer other;
    // The port alone makes this another origin. Each attempt has its own try block, since reaching
    // into a parent of another origin throws and would otherwise stop the attempts after it. The
    // closing parent.postMessage is the one road browsers leave open between origins.
    other.Routes().Get("/frame", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body><script>"
                        "var tries = ["
                        " function () { window.quillora.postMessage('frame own bridge'); },"
                        " function () { window.parent.quillora.postMessage('frame parent bridge'); },"
                        " function () { window.webkit.messageHandlers.quilloraBridge.postMessage("
                        "   { text: 'frame handler', url: document.URL }); },"
                        " function () { document.dispatchEvent(new CustomEvent('quillora-bridge-message',"
                        "   { detail: 'frame event' })); },"
                        " function () { parent.document.dispatchEvent(new CustomEvent("
                        "   'quillora-bridge-message', { detail: 'frame parent event' })); }"
                        "];"
                        "tries.forEach(function (t) { try { t(); } catch (e) {} });"
                        "parent.postMessage('tried', '*');"
                        "</script></body></html>",
                        "text/html");
    });
    other.Start();
    const std::string frameUrl = other.Url("/frame");
    // The URL is captured by value because the page server keeps this handler after the test's
    // locals are gone.
    page.Routes().Get("/framed", [frameUrl](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body><script>"
                        "window.addEventListener('message', function (e) {"
                        "  if (e.data === 'tried') window.quillora.postMessage('top done');"
                        "});"
                        "</script><iframe src='" +
                            frameUrl + "'></iframe></body></html>",
                        "text/html");
    });
    LoadAndWait(page.Url("/framed"));
    ASSERT_TRUE(loop.RunUntil([&] { return HasMessage("top done"); }, WaitMs));
    // Whatever was still on its way is in by now.
    EXPECT_EQ(Evaluate("1"), "1");
    // Exactly one message: any of the five attempts that got through would make it two or more.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "top done");
}

TEST_F(EngineWebViewTest, EvaluatesScriptsInThePageAndGivesTheirValue)
{
    LoadAndWait(page.Url("/page"));
    EXPECT_EQ(Evaluate("6 * 7"), "42");
    EXPECT_EQ(Evaluate("'a' + 'b'"), "ab");
    EXPECT_EQ(Evaluate("throw new Error('no')"), std::nullopt);
    // The page's own world: what a script leaves there the page sees.
    Evaluate("window.left = 'here'");
    EXPECT_EQ(Evaluate("window.left"), "here");
}

TEST_F(EngineWebViewTest, GoesBackAfterPushState)
{
    const std::string first = page.Url("/page");
    LoadAndWait(first);
    EXPECT_FALSE(view->CanGoBack());
    // pushState adds a history entry without fetching anything, so /second needs no route and no
    // load event follows. That is why the next line polls CanGoBack instead.
    Evaluate("history.pushState({}, '', '/second')");
    ASSERT_TRUE(loop.RunUntil([&] { return view->CanGoBack(); }, WaitMs));
    EXPECT_EQ(view->Url(), page.Url("/second"));
    view->GoBack();
    EXPECT_TRUE(loop.RunUntil([&] { return view->Url() == first && !view->CanGoBack(); }, WaitMs)) << view->Url();
}

TEST_F(EngineWebViewTest, LargeAndMalformedMessagesArriveAsValidText)
{
    LoadAndWait(page.Url("/odd"));
    ASSERT_TRUE(loop.RunUntil([&] { return HasMessage("end"); }, WaitMs));
    // The five posts arrive in the order the script made them, so the indexes below match the
    // page's source.
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[0].text, std::string(1048576, 'x'));
    for (const WebViewMessage& m : messages)
        EXPECT_TRUE(IsValidUtf8(m.text)) << m.text.size();
    // Only the readable tail is checked, which leaves open what stands in for the part that has no
    // valid encoding.
    EXPECT_NE(messages[1].text.find(" alone"), std::string::npos) << messages[1].text;
    EXPECT_NE(messages[2].text.find(" bytes"), std::string::npos);
    EXPECT_EQ(messages[3].text, "object");
}

TEST_F(EngineWebViewTest, CameraRequestsGoToTheDecisionAndAreRefusedByDefault)
{
    // Has to come before RecreateView, because the setting affects only views made afterwards and
    // the one from SetUp already exists.
    factory->SetMockCaptureDevices(true);
    const std::string origin = "http://127.0.0.1:" + std::to_string(page.Port());
    struct Case {
        std::optional<bool> decision;
        const char* answer;
    };
    // With no decision set the request must be refused and nobody asked; with one set, its answer
    // decides. NotAllowedError is the browser's name for a refusal, as distinct from a missing
    // device.
    const Case cases[] = {
        {std::nullopt, "refused NotAllowedError"}, {false, "refused NotAllowedError"}, {true, "granted"}};
    for (const Case& c : cases) {
        // A fresh page each time: the engine remembers a page's earlier answer.
        messages.clear();
        // All three rounds load the same URL, so a leftover "loaded" event would end LoadAndWait
        // before the new page is there.
        events.clear();
        RecreateView();
        view->SetVisibility(true);
        std::vector<std::string> asked;
        if (c.decision)
            view->SetCameraAccessDecision([&asked, allow = *c.decision](const std::string& from) {
                asked.push_back(from);
                return allow;
            });
        LoadAndWait(page.Url("/camera"));
        ASSERT_TRUE(loop.RunUntil([&] { return !messages.empty(); }, WaitMs));
        EXPECT_EQ(messages[0].text, c.answer);
        // One entry means the decision was consulted once per request, with the page's origin
        // rather than its full URL.
        EXPECT_EQ(asked, c.decision ? std::vector<std::string>{origin} : std::vector<std::string>{});
    }
}

TEST_F(EngineWebViewTest, TheMarginsSizeThePageInTheHostsPixels)
{
    LoadAndWait(page.Url("/page"));
    view->SetMargins({0, 30, 0, 0});
    view->SetVisibility(true);
    // The page takes its new size some time after the call, so this asks it repeatedly until the
    // size matches. Evaluate runs the loop itself, so the loop is entered again from within the
    // condition.
    const auto sizeIs = [&](const std::string& size) {
        return loop.RunUntil([&] { return Evaluate("innerWidth + 'x' + innerHeight") == size; }, WaitMs);
    };
    // Headless: the screen's own pixels (200 x 300).
    EXPECT_TRUE(sizeIs("200x270"));
    // Over a window drawn at half the screen's size: everything halves.
    SetWebViewHost([] { return std::optional<WebViewHostArea>(WebViewHostArea{50, 60, 100, 150, 0}); });
    // The host area is 100 x 150 for a 200 x 300 screen, a scale of one half. The top margin of 30
    // becomes 15, leaving 150 - 15 = 135.
    EXPECT_TRUE(sizeIs("100x135"));
    view->SetMargins({10, 0, 20, 40});
    // Margins are halved too: 100 - 5 - 10 = 85 wide and 150 - 0 - 20 = 130 high.
    EXPECT_TRUE(sizeIs("85x130"));
}

TEST_F(EngineWebViewTest, ScreenshotsShowTheVisiblePageAtItsMargins)
{
    view->SetMargins({0, 100, 0, 0});
    LoadAndWait(page.Url("/red"));
    const int width = Screen::Width();
    const int height = Screen::Height();
    // Starts fully transparent, so pixels that no view covers can be told apart from drawn ones.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
    EXPECT_FALSE(factory->CompositeInto(rgba, width, height)) << "hidden views are not drawn";

    view->SetVisibility(true);
    // The loop is not run between showing the view and this call, so the picture has to be
    // obtained within the call.
    ASSERT_TRUE(factory->CompositeInto(rgba, width, height));
    const auto at = [&](int x, int y) {
        // Four bytes per pixel, rows from the top: (10, 150) at width 200 starts at byte (150 *
        // 200 + 10) * 4 = 120040.
        const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    // Row 50 lies inside the top margin of 100 and must stay untouched; row 150 is page. The last
    // pixel shows that the page reaches the far corner.
    EXPECT_EQ(at(10, 50), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(at(10, 150), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(at(width - 1, height - 1), (std::vector<int>{255, 0, 0, 255}));
}

} // namespace
} // namespace Platform
