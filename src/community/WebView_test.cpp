/*
 * Checks how a web view component filters page messages, guards the camera, runs its page scripts,
 * reports its close and slides in and out. The fixture opens a page and gives both ends: View() is
 * the platform side, where a test raises messages, loads and errors, and Component() is the side
 * the app uses. ViewJournal turns the component's events into text lines in order, so a test can
 * compare one list. Closing, hiding and showing take time, so their tests advance the loop by hand
 * and look at the state between steps.
 */
#include "src/community/WebView.h"

#include "platform/scene/Screen.h"
#include "platform/ui/Button.h"
#include "src/community/WebViewFixture_testsupport.h"
#include "src/community/WebViewPanel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Orvane::Testing {
namespace {

// Every event of one web view, in order.
class ViewJournal {
public:
    // The handlers write through the captured this, so the journal has to stay at its address
    // while they are subscribed. The tests build it after the page has loaded, which keeps the
    // events of opening out of the list.
    explicit ViewJournal(WebView& view)
    {
        // The cut to 40 characters keeps the mebibyte message of a later test from filling the
        // journal. The texts compared in full are shorter; the safe area one has 30.
        _subscriptions.push_back(view.OnJavaScriptExecuted().Subscribe(
            [this](const std::string& message) { lines.push_back("message " + message.substr(0, 40)); }));
        _subscriptions.push_back(
            view.OnUrlChanged().Subscribe([this](const std::string& url) { lines.push_back("url " + url); }));
        _subscriptions.push_back(view.OnCloseStarted().Subscribe([this] { lines.push_back("close started"); }));
        // The code is optional: a close without an error must read differently from one with code
        // 0.
        _subscriptions.push_back(view.OnClosed().Subscribe([this](std::optional<int> code) {
            lines.push_back("closed " + (code ? std::to_string(*code) : std::string("none")));
        }));
    }
    std::vector<std::string> lines;

private:
    std::vector<Platform::Subscription> _subscriptions;
};

class WebViewTest : public ::testing::Test, public WebViewFixture {
protected:
    // Screen keeps its size and safe area statically, so values set by one test would otherwise
    // reach the next.
    void TearDown() override { Platform::Screen::Reset(); }
};

// Both "urlChanged:" and "url:" mark an address report and are stripped before the event goes out.
// Comparing the exact list also proves that none of the four messages raised two events.
TEST_F(WebViewTest, AnAddressReportRaisesOnlyTheUrlChangeAndAnythingElseOnlyThePageMessage)
{
    Platform::Task<> open = OpenLoaded(CommunityPage("/home"));
    ViewJournal events(Component());
    View().PostMessage("urlChanged:" + CommunityPage("/bots/abc"));
    View().PostMessage("url:" + CommunityPage("/profile"));
    View().PostMessage("ql-intent?action=close");
    View().PostMessage("safe area, top = 0, bottom = 0");
    EXPECT_EQ(events.lines,
              (std::vector<std::string>{"url " + CommunityPage("/bots/abc"), "url " + CommunityPage("/profile"),
                                        "message ql-intent?action=close", "message safe area, top = 0, bottom = 0"}));
    // Two reports came in; the later one is the current address.
    EXPECT_EQ(Component().CurrentUrl(), CommunityPage("/profile"));
}

TEST_F(WebViewTest, OnlyTheCommunitysTopFrameTalksToTheAppAndWhatIsDroppedIsLoggedWithoutItsText)
{
    Platform::Task<> open = OpenLoaded(CommunityPage("/home"));
    ViewJournal events(Component());
    // Emptied so that the scan below covers the lines logged from here on, not those of opening
    // the page.
    logs.clear();
    struct Case {
        const char* what;
        std::string text;
        bool topFrame;
        std::string origin;
    };
    // The rows miss the community's origin by host, port, scheme or frame, or carry an opaque
    // origin or broken UTF-8. Each text contains "secret", so one search below finds a leak of any
    // of them into the log.
    const std::vector<Case> dropped = {
        {"another origin", "urlChanged:http://evil.example/secret-one", true, "http://evil.example:80"},
        {"the content root", "ql-intent?action=close&secret-two", true, std::string(ContentRoot)},
        {"another port", "secret-three", true, "http://127.0.0.1:7002"},
        {"https on the same host", "secret-four", true, "https://127.0.0.1:7001"},
        {"a sub-frame of the community", "url:secret-five", false, "http://127.0.0.1:7001"},
        {"no origin", "secret-six", true, "null"},
        {"invalid UTF-8", std::string("broken:\xED\xA0\x80 secret-seven\xFF"), true, ""},
    };
    for (const Case& c : dropped) {
        // The count is taken for each row, because a dropped message must neither vanish silently
        // nor be logged twice.
        const std::size_t before = logs.size();
        View().PostMessage(c.text, c.topFrame, c.origin);
        EXPECT_EQ(logs.size(), before + 1) << c.what;
    }
    EXPECT_TRUE(events.lines.empty());
    for (const std::string& line : logs)
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    // Two of the dropped texts were address reports; had either been accepted, the address would
    // have moved.
    EXPECT_EQ(Component().CurrentUrl(), CommunityPage("/home"));

    // A message of a mebibyte reaches the app whole, and no log line holds it.
    const std::string longMessage = "long:" + std::string(std::size_t{1024} * 1024, 'x');
    std::string received;
    Platform::Subscription whole =
        Component().OnJavaScriptExecuted().Subscribe([&](const std::string& message) { received = message; });
    View().PostMessage(longMessage);
    EXPECT_EQ(received, longMessage);
    // The message has 5 + 1,048,576 = 1,048,581 characters, so a line below 1000 cannot contain
    // it.
    for (const std::string& line : logs)
        EXPECT_LT(line.size(), 1000u);
}

// The port is part of the origin: the same host on 7000 is refused although 7001 is granted, and
// an empty origin is refused too.
TEST_F(WebViewTest, CameraAccessIsForTheCommunityOriginOnly)
{
    Platform::Task<> open = OpenLoaded(CommunityPage("/home"));
    EXPECT_TRUE(View().RequestCamera("http://127.0.0.1:7001"));
    EXPECT_FALSE(View().RequestCamera("http://127.0.0.1:7000"));
    EXPECT_FALSE(View().RequestCamera("http://evil.example:80"));
    EXPECT_FALSE(View().RequestCamera(""));
    EXPECT_TRUE(Logged("Camera access denied to a page of http://evil.example:80"));
}

// No script has run before the load completes. Afterwards there are two, and reloading the same
// instance adds none, while a newly opened view starts from nothing and gets its own two.
TEST_F(WebViewTest, BothPageScriptsRunOncePerInstanceAfterItsFirstLoad)
{
    Platform::Screen::SetSize(1080, 1920);
    // The rectangle's y counts from the bottom edge. That leaves 48.5 below it and 1920 - (48.5 +
    // 1775.25) = 96.25 above it, the two insets looked for in the script.
    Platform::Screen::SetSafeArea({0, 48.5f, 1080, 1920 - 48.5f - 96.25f});
    Platform::Task<> first = OpenPage(CommunityPage("/home"));
    EXPECT_TRUE(View().Scripts().empty());
    View().CompleteLoad();
    View().Reload();
    View().CompleteLoad();
    ASSERT_EQ(View().Scripts().size(), 2u);
    EXPECT_NE(View().Scripts()[0].find("pushState"), std::string::npos);
    EXPECT_NE(View().Scripts()[0].find("'urlChanged:'"), std::string::npos);
    const std::string& safeArea = View().Scripts()[1];
    EXPECT_NE(safeArea.find("var top = 96.25 / ratio"), std::string::npos) << safeArea;
    EXPECT_NE(safeArea.find("var bottom = 48.5 / ratio"), std::string::npos) << safeArea;
    EXPECT_NE(safeArea.find("'--safe-area-inset-top'"), std::string::npos);
    EXPECT_NE(safeArea.find("'--safe-area-inset-bottom'"), std::string::npos);
    EXPECT_TRUE(View().GetVisibility());

    loop.RunFrames(2);
    Platform::Task<> second = OpenPage(CommunityPage("/bots"));
    View().CompleteLoad();
    EXPECT_EQ(View().Scripts().size(), 2u);
}

TEST_F(WebViewTest, InsetsAreWrittenWithAtMostThreeDecimals)
{
    // Values are rounded, not cut: 12.34567 gives 12.346. Trailing zeros and a bare decimal point
    // are left out, and -0.0001 gives "0" without a minus sign.
    const std::vector<std::pair<float, std::string>> cases = {{0.0f, "0"},           {48.0f, "48"},   {0.5f, "0.5"},
                                                              {12.34567f, "12.346"}, {96.1f, "96.1"}, {-0.0001f, "0"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(WebView::FormatInset(value), text) << value;
}

TEST_F(WebViewTest, TheCloseReportsTheKeptErrorCode)
{
    struct Case {
        const char* name;
        std::vector<std::string> errors; // "http N" or "load"
        std::string closed;
    };
    // In the first row 404 is kept, 503 replaces it and 500 no longer changes it. 0 stands for an
    // error that came with no usable status.
    const std::vector<Case> cases = {
        {"503 wins over earlier and later codes", {"http 404", "http 503", "http 500"}, "closed 503"},
        {"a load error keeps the first code", {"http 404", "load"}, "closed 404"},
        {"a load error alone", {"load"}, "closed 0"},
        {"a status that is no number", {"http x"}, "closed 0"},
        {"no error", {}, "closed none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::Task<> open = OpenLoaded(CommunityPage("/home"));
        ViewJournal events(Component());
        WebView& view = Component();
        // substr(5) drops the leading "http ", so "http 404" raises 404. "http x" has to go
        // through the raw callback, since RaiseHttpStatus is given a number.
        for (const std::string& error : c.errors) {
            if (error == "load")
                View().RaiseLoadError("Could not connect");
            else if (error == "http x")
                View().Callbacks().onHttpError("x");
            else
                View().RaiseHttpStatus(std::stoi(error.substr(5)));
        }
        Platform::Task<> close = view.Close();
        // A close is still in progress when Close returns, so time and frames have to pass before
        // the last event can be read.
        loop.Advance(400);
        loop.RunFrames(2);
        // back() on an empty vector is undefined, so the test stops here if nothing was recorded.
        ASSERT_FALSE(events.lines.empty());
        EXPECT_EQ(events.lines.back(), c.closed);
        loop.RunFrames(1);
    }
}

// The second call returns a finished task at once instead of waiting for the first close, and the
// list shows that both events were raised a single time.
TEST_F(WebViewTest, ASecondCloseRaisesNothingMore)
{
    Platform::Task<> open = OpenLoaded(CommunityPage("/home"));
    WebView& view = Component();
    ViewJournal events(view);
    Platform::Task<> first = view.Close();
    Platform::Task<> second = view.Close();
    EXPECT_TRUE(second.IsCompleted());
    loop.Advance(400);
    loop.RunFrames(2);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"close started", "closed none"}));
}

TEST_F(WebViewTest, TheBarSetsTheTopMarginAndItsButtonsGoBackReloadAndClose)
{
    Platform::Task<> open = OpenLoaded(CommunityPage("/home"), true);
    WebView& view = Component();
    // The bar's height is read from the view rather than written here, so the test holds for any
    // height above zero and checks that the other three margins stay 0.
    const int bar = View().Margins().top;
    EXPECT_GT(bar, 0);
    EXPECT_EQ(View().Margins(), (Platform::WebViewMargins{0, bar, 0, 0}));
    EXPECT_TRUE(view.Panel()->GetNode().ActiveSelf());

    // Gives the view one page to return to. The first back press uses it up, so the second finds
    // none and the count stays at 1.
    View().PushHistory(CommunityPage("/bots/abc"));
    view.Panel()->OnBackButtonPressed().Invoke();
    EXPECT_EQ(View().BackCalls(), 1);
    view.Panel()->OnBackButtonPressed().Invoke(); // first page: nothing to go back to
    EXPECT_EQ(View().BackCalls(), 1);
    view.Panel()->OnReloadButtonPressed().Invoke();
    EXPECT_EQ(View().ReloadCalls(), 1);
    view.Panel()->OnCloseButtonPressed().Invoke();
    EXPECT_TRUE(view.IsCloseInProgress());
    // Once a close has begun the reload button must do nothing, hence the unchanged count.
    view.Panel()->OnReloadButtonPressed().Invoke();
    EXPECT_EQ(View().ReloadCalls(), 1);

    Platform::Task<> bare = OpenLoaded(CommunityPage("/home"), false);
    EXPECT_EQ(View().Margins(), (Platform::WebViewMargins{}));
    EXPECT_FALSE(Component().Panel()->GetNode().ActiveSelf());
}

TEST_F(WebViewTest, HidingSlidesTheViewDownOverAThirdOfASecondAndShowingBringsItBack)
{
    Platform::Task<> open = OpenLoaded(CommunityPage("/home"), true);
    WebView& view = Component();
    const int bar = View().Margins().top;
    const int height = Platform::Screen::Height();

    Platform::Task<> hide = view.HideAsync();
    // The bar goes at once, while the page itself stays visible until its slide has ended.
    EXPECT_FALSE(view.Panel()->GetNode().ActiveSelf());
    loop.Advance(100);
    // 0.1 s of a third of a second is t = 0.3, and out-cubic gives 1 - 0.7 * 0.7 * 0.7 = 0.657 of
    // the way, so the margin is past the middle but short of the end.
    const int partWay = View().Margins().top;
    // Out-cubic: most of the way after a third of the time.
    EXPECT_GT(partWay, bar + (height - bar) / 2);
    EXPECT_LT(partWay, height);
    EXPECT_TRUE(View().GetVisibility());
    // 100 + 250 = 350 goes beyond the third of a second, so the slide is over.
    loop.Advance(250);
    loop.RunFrames(1);
    EXPECT_TRUE(hide.IsCompletedSuccessfully());
    EXPECT_FALSE(View().GetVisibility());
    EXPECT_EQ(View().Margins().top, height);

    // Counted before a repeated hide: an equal count afterwards means that no second slide was
    // started.
    const int calls = View().MarginCalls();
    Platform::Task<> again = view.HideAsync();
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_EQ(View().MarginCalls(), calls);

    Platform::Task<> show = view.ShowAsync();
    // The view has to be visible before the slide begins, or its way back up would not be seen.
    EXPECT_TRUE(View().GetVisibility());
    loop.Advance(350);
    loop.RunFrames(1);
    EXPECT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_EQ(View().Margins().top, bar);
    EXPECT_TRUE(view.Panel()->GetNode().ActiveSelf());
    const int shownCalls = View().MarginCalls();
    Platform::Task<> shownAgain = view.ShowAsync();
    EXPECT_TRUE(shownAgain.IsCompleted());
    EXPECT_EQ(View().MarginCalls(), shownCalls);
}

TEST_F(WebViewTest, AShowDuringAHideWaitsForItSoTheViewEndsShown)
{
    Platform::Task<> open = OpenLoaded(CommunityPage("/home"));
    WebView& view = Component();
    Platform::Task<> hide = view.HideAsync();
    loop.Advance(100);
    Platform::Task<> show = view.ShowAsync();
    loop.Advance(400);
    // One step for each slide: the first lets the running hide end, and the second gives the show
    // that waited for it time to finish.
    loop.Advance(400);
    loop.RunFrames(1);
    EXPECT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_TRUE(View().GetVisibility());
    // No bar was asked for, so the shown position is a top margin of 0.
    EXPECT_EQ(View().Margins().top, 0);
}

} // namespace
} // namespace Orvane::Testing
