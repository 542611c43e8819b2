/*
 * Runs the web view service through opening, replacing, failing, timing out and closing, with
 * simulated web views and a clock moved by hand. A test starts an open, plays the page's part on
 * the current view by completing or failing its initialisation and load, then runs frames so that
 * waiting tasks can resume. Results are read from the returned task, the screen stack, the logs,
 * the analytics events and two lists filled by the service's closed and intent events.
 */
#include "src/community/WebViewService.h"

#include "src/community/WebViewFixture_testsupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Orvane::Testing {
namespace {

class WebViewServiceTest : public ::testing::Test, public WebViewFixture {
protected:
    WebViewServiceTest()
    {
        // A close without a code is stored as "none", which keeps it distinct from a close with
        // code 0, stored as "0".
        _closed = service.OnWebViewClosed().Subscribe(
            [this](std::optional<int> code) { closed.push_back(code ? std::to_string(*code) : std::string("none")); });
        _intents = service.OnWebViewIntentReceived().Subscribe(
            [this](const std::string& message, const std::string& url) { intents.push_back(message + " @ " + url); });
    }
    // Lets a close animation run to its end.
    void FinishAnimations()
    {
        // The service counts a closing view as open, so checks on the state after a close have to
        // wait for this.
        loop.Advance(400);
        loop.RunFrames(2);
    }
    // The task must already have faulted, because rethrowing an empty exception pointer is
    // undefined; callers assert IsFaulted first. The text is copied out before the exception goes
    // away.
    static std::string Failure(const Platform::Task<>& task)
    {
        try {
            std::rethrow_exception(task.Exception());
        } catch (const std::exception& e) {
            return e.what();
        }
    }

    std::vector<std::string> closed;
    std::vector<std::string> intents;

private:
    // Declared after the lists their callbacks append to, so these are destroyed first.
    Platform::Subscription _closed;
    Platform::Subscription _intents;
};

TEST_F(WebViewServiceTest, AnOpenCompletesAfterTheFirstLoadAndKeepsTheFakeScreenOnTheStack)
{
    int loadedCallbacks = 0;
    Platform::Task<> open = service.OpenAsync(CommunityPage("/home"), "home_screen", "open_ugmc_button", false, false,
                                              [&] { ++loadedCallbacks; });
    // The view exists as soon as OpenAsync returns, before its initialisation has completed.
    EXPECT_TRUE(service.IsWebViewOpen());
    EXPECT_TRUE(service.IsWebViewOpened());
    View().CompleteInit();
    loop.RunFrames(1);
    ASSERT_EQ(View().Loads().size(), 1u);
    EXPECT_EQ(View().Loads()[0].url, CommunityPage("/home"));
    EXPECT_FALSE(open.IsCompleted());
    // The fake screen joins the stack only after the first load, so a page that never loads leaves
    // nothing there.
    EXPECT_EQ(screens.FindScreen<WebViewFakeScreen>(), nullptr);

    View().CompleteLoad();
    loop.RunFrames(2);
    EXPECT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_NE(screens.FindScreen<WebViewFakeScreen>(), nullptr);
    EXPECT_EQ(service.FakeScreen(), screens.FindScreen<WebViewFakeScreen>());
    EXPECT_EQ(loadedCallbacks, 1);
    // A later load of the same view must not run the caller's callback again.
    View().CompleteLoad();
    EXPECT_EQ(loadedCallbacks, 1);
    const std::string params =
        " webview_url=" + CommunityPage("/home") + " screen_id=home_screen webview_open_source=open_ugmc_button";
    EXPECT_EQ(WebViewEvents(),
              (std::vector<std::string>{"webview_open_initiated" + params, "webview_opened" + params}));

    View().PostMessage("ql-intent?action=home");
    // This message is consumed rather than forwarded: it adds no entry to the intents, but the
    // next intent carries /bots/abc as its address in place of /home.
    View().PostMessage("urlChanged:" + CommunityPage("/bots/abc"));
    View().PostMessage("ql-intent?action=close");
    EXPECT_EQ(intents, (std::vector<std::string>{"ql-intent?action=home @ " + CommunityPage("/home"),
                                                 "ql-intent?action=close @ " + CommunityPage("/bots/abc")}));
    EXPECT_EQ(WebViewEvents().back(), "webview_url_changed webview_url=" + CommunityPage("/bots/abc"));
}

TEST_F(WebViewServiceTest, TheSameAddressSourceAndScreenLoadedTwiceSendTheOpenedEventOnce)
{
    Platform::Task<> open = OpenLoaded(CommunityPage("/home"));
    // With the load made by OpenLoaded, the page finishes loading three times, yet one opened
    // event is expected.
    View().Reload();
    View().CompleteLoad();
    View().CompleteLoad();
    std::vector<std::string> events = WebViewEvents();
    // Searching backwards from index 0 can match only at the start of the text, so this counts
    // events by prefix.
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.rfind("webview_opened ", 0) == 0; }),
              1);
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.rfind("webview_open_initiated ", 0) == 0; }),
              1);

    // A close clears both marks, so the next open sends both again.
    service.CloseWebView();
    FinishAnimations();
    EXPECT_EQ(WebViewEvents().back(),
              "webview_closed webview_url=" + CommunityPage("/home") + " screen_id=home_screen");
    Platform::Task<> again = OpenLoaded(CommunityPage("/home"));
    events = WebViewEvents();
    // The reopened page adds two events at the end of the list: the initiated one second to last,
    // then the opened one.
    EXPECT_EQ(events[events.size() - 2].rfind("webview_open_initiated ", 0), 0u);
    EXPECT_EQ(events.back().rfind("webview_opened ", 0), 0u);
}

TEST_F(WebViewServiceTest, ANewOpenDropsTheOldViewWithoutAClosedEventAndCancelsItsTask)
{
    Platform::Task<> first = OpenPage(CommunityPage("/home"));
    // Kept only to compare addresses; it must not be dereferenced once the second open has
    // replaced the view.
    Platform::FakeWebView* old = &View();
    Platform::Task<> second = OpenPage(CommunityPage("/bots"));
    loop.RunFrames(1);
    // A replaced open ends cancelled, not faulted, so its caller can tell a replacement from a
    // failed page.
    EXPECT_TRUE(first.IsCanceled());
    EXPECT_NE(&View(), old);
    EXPECT_EQ(webViews.Live().size(), 1u);
    EXPECT_TRUE(closed.empty());
    View().CompleteLoad();
    loop.RunFrames(2);
    EXPECT_TRUE(second.IsCompletedSuccessfully());

    // Also while it is shown: the old view and its fake screen go, nothing is reported closed.
    Platform::Task<> third = OpenPage(CommunityPage("/profile"));
    // Running frames before the new page loads shows that the old fake screen goes by itself, not
    // when the third load finishes.
    loop.RunFrames(2);
    EXPECT_EQ(screens.FindScreen<WebViewFakeScreen>(), nullptr);
    View().CompleteLoad();
    loop.RunFrames(2);
    EXPECT_TRUE(third.IsCompletedSuccessfully());
    EXPECT_TRUE(closed.empty());
    EXPECT_EQ(webViews.Live().size(), 1u);
}

TEST_F(WebViewServiceTest, ANewOpenDuringInitialisationCancelsTheOldOne)
{
    Platform::Task<> first = service.OpenAsync(CommunityPage("/home"), "", "deep_link", false, false, nullptr);
    Platform::Task<> second = service.OpenAsync(CommunityPage("/bots"), "", "deep_link", false, false, nullptr);
    // Only the newer view is initialised. The single load of /bots shows that the older open, once
    // it resumes, does not load its own address into the view that replaced its own.
    View().CompleteInit();
    loop.RunFrames(3);
    EXPECT_TRUE(first.IsCanceled());
    ASSERT_EQ(webViews.Live().size(), 1u);
    ASSERT_EQ(View().Loads().size(), 1u);
    EXPECT_EQ(View().Loads()[0].url, CommunityPage("/bots"));
}

TEST_F(WebViewServiceTest, ClientErrorsOnTheFirstLoadFailTheOpenAndKeepTheViewServerErrorsCloseIt)
{
    struct Case {
        int status;
        bool closes;
    };
    // The view left open by a 404 or 403 is still there when the next round opens, and is replaced
    // without a closed event, so each round's list holds only its own code.
    for (const Case c : {Case{404, false}, Case{403, false}, Case{500, true}, Case{503, true}}) {
        SCOPED_TRACE(c.status);
        closed.clear();
        Platform::Task<> open = OpenPage(CommunityPage("/home"));
        View().CompleteLoad(c.status);
        loop.RunFrames(2);
        ASSERT_TRUE(open.IsFaulted());
        // The failure text is the bare status, for example "404".
        EXPECT_EQ(Failure(open), std::to_string(c.status));
        EXPECT_EQ(screens.FindScreen<WebViewFakeScreen>(), nullptr);
        EXPECT_TRUE(Logged("HttpError, status = " + std::to_string(c.status) + ", url = " + CommunityPage("/home")));
        FinishAnimations();
        EXPECT_EQ(service.IsWebViewOpen(), !c.closes);
        // A 500 closes the view and gives {"500"}, while a 404 keeps the view open and leaves the
        // list empty.
        EXPECT_EQ(closed, c.closes ? std::vector<std::string>{std::to_string(c.status)} : std::vector<std::string>{});
    }
}

TEST_F(WebViewServiceTest, TheBackKeyReachesAViewWhoseOpenFailedAndClosesItOnTheFirstPage)
{
    Platform::Task<> open = OpenPage(CommunityPage("/home"));
    View().CompleteLoad(404);
    loop.RunFrames(2);
    service.ProcessBackButtonPress();
    FinishAnimations();
    EXPECT_FALSE(service.IsWebViewOpen());
    // The status of the failed load is kept with the view and reported when it closes later, even
    // though the back key caused the close.
    EXPECT_EQ(closed, (std::vector<std::string>{"404"}));
}

TEST_F(WebViewServiceTest, ALoadErrorClosesTheViewAndFailsTheOpen)
{
    Platform::Task<> open = OpenPage(CommunityPage("/home?token=s3cr3t"));
    View().RaiseLoadError("Could not connect to 127.0.0.1");
    loop.RunFrames(2);
    ASSERT_TRUE(open.IsFaulted());
    EXPECT_EQ(Failure(open), "Could not connect to 127.0.0.1");
    FinishAnimations();
    // A load error has no HTTP status and is reported as code 0, not as a missing code.
    EXPECT_EQ(closed, (std::vector<std::string>{"0"}));
    EXPECT_TRUE(
        Logged("Error, message = Could not connect to 127.0.0.1, url = " + CommunityPage("/home?token=********")));
}

TEST_F(WebViewServiceTest, TheBackKeyWithTheKeyboardShownOnlyHidesTheKeyboard)
{
    Platform::Task<> open = OpenLoaded(CommunityPage("/home"));
    View().PushHistory(CommunityPage("/bots"));
    keyboardVisible = true;
    // The first press is used up by hiding the keyboard, the second goes back from /bots to /home,
    // and the third finds no earlier page and closes the view.
    service.ProcessBackButtonPress();
    EXPECT_EQ(keyboardHides, 1);
    EXPECT_EQ(View().BackCalls(), 0);
    service.ProcessBackButtonPress();
    EXPECT_EQ(View().BackCalls(), 1);
    service.ProcessBackButtonPress();
    FinishAnimations();
    EXPECT_FALSE(service.IsWebViewOpen());
    EXPECT_EQ(keyboardHides, 1);
    // With no view left, a press has nothing to act on and simply has to return.
    service.ProcessBackButtonPress();
}

TEST_F(WebViewServiceTest, APopupOverTheViewSlidesItOutAndClosingItSendsTheOpenedEventFromTheStack)
{
    Platform::Task<> open = OpenLoaded(CommunityPage("/home"));
    FinishAnimations();
    // Drops the events of the first open, so the final comparison sees only what the popup's
    // closing sends.
    journal.clear();
    auto& popup = this->template Open<NoAdsPopup>("rate");
    FinishAnimations();
    EXPECT_FALSE(View().GetVisibility());
    popup.CloseScreen();
    FinishAnimations();
    EXPECT_TRUE(View().GetVisibility());
    EXPECT_EQ(View().Margins().top, 0);
    // The address is unchanged, but the screen is now the popup's and the source is the stack, so
    // this does not count as a repeat of the first opened event.
    EXPECT_EQ(WebViewEvents(), (std::vector<std::string>{"webview_opened webview_url=" + CommunityPage("/home") +
                                                         " screen_id=screens/rate webview_open_source=screen_stack"}));
}

TEST_F(WebViewServiceTest, TheStackUnwindingTakesTheFakeScreenAndTheViewStaysHidden)
{
    this->template Open<TestMainScreen>("main");
    FinishAnimations();
    Platform::Task<> open = OpenLoaded(CommunityPage("/home"));
    FinishAnimations();
    screens.CloseScreensExceptMain();
    FinishAnimations();
    EXPECT_EQ(screens.FindScreen<WebViewFakeScreen>(), nullptr);
    // The stack closed the fake screen itself, so the service has to let go of its pointer to it.
    EXPECT_EQ(service.FakeScreen(), nullptr);
    // Open means that the view exists, not that it is visible.
    EXPECT_TRUE(service.IsWebViewOpen());
    EXPECT_FALSE(View().GetVisibility());
}

TEST_F(WebViewServiceTest, TokensAreMaskedInAnalyticsAndLogsAndOnlyTheLoadSeesThem)
{
    // The parameter after the token shows that masking stops at the next "&" and keeps the rest of
    // the address.
    const std::string address = ContentRoot + std::string("/ugmc/redirect?token=s3cr3t&redirect_uri=%2Fhome");
    Platform::Task<> open = OpenPage(address);
    // The failed load makes the service log the address, which gives the log checks below
    // something to examine.
    View().CompleteLoad(404);
    loop.RunFrames(2);
    EXPECT_EQ(View().Loads()[0].url, address);
    View().PostMessage("ql-intent?action=close", true, "http://127.0.0.1:7001");
    EXPECT_EQ(intents, (std::vector<std::string>{"ql-intent?action=close @ " + std::string(ContentRoot) +
                                                 "/ugmc/redirect?token=********&redirect_uri=%2Fhome"}));
    for (const std::string& line : journal)
        EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
    for (const std::string& line : logs)
        EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
    EXPECT_EQ(WebViewEvents().front(), "webview_open_initiated webview_url=" + std::string(ContentRoot) +
                                           "/ugmc/redirect?token=********&redirect_uri=%2Fhome screen_id=home_screen "
                                           "webview_open_source=open_ugmc_button");
    EXPECT_TRUE(Logged("url = " + std::string(ContentRoot) + "/ugmc/redirect?token=********&redirect_uri=%2Fhome"));
}

TEST_F(WebViewServiceTest, AnInitialisationThatNeverEndsFailsTheOpenAfterTenSeconds)
{
    Platform::Task<> open = service.OpenAsync(CommunityPage("/home"), "", "deep_link", false, false, nullptr);
    // At 9.9 s the open is still waiting; 200 ms more takes it to 10.1 s, past the limit of 10 s.
    loop.Advance(9900);
    EXPECT_FALSE(open.IsCompleted());
    loop.Advance(200);
    loop.RunFrames(1);
    ASSERT_TRUE(open.IsFaulted());
    EXPECT_TRUE(Logged("[WebViewService] Unable to open the web view: it was not initialised within 10 s"));
    // The uninitialised view goes within a frame, with no close animation to wait for.
    loop.RunFrames(1);
    EXPECT_FALSE(service.IsWebViewOpen());
    EXPECT_TRUE(webViews.Live().empty());
}

TEST_F(WebViewServiceTest, APageHeldBackFailsTheOpenAtThirtySecondsAndClosesTheView)
{
    Platform::Task<> open = OpenPage(CommunityPage("/home?token=s3cr3t"));
    // At 29 s the load is still allowed; 1100 ms more takes it to 30.1 s, past the limit of 30 s.
    loop.Advance(29000);
    EXPECT_FALSE(open.IsCompleted());
    loop.Advance(1100);
    loop.RunFrames(1);
    ASSERT_TRUE(open.IsFaulted());
    EXPECT_TRUE(Logged("[WebViewService] Unable to open " + CommunityPage("/home?token=********") +
                       ": the page did not load within 30 s"));
    // Unlike an initialisation time-out, this one closes the view with its animation and reports
    // the close, without an error code.
    FinishAnimations();
    EXPECT_FALSE(service.IsWebViewOpen());
    EXPECT_EQ(closed, (std::vector<std::string>{"none"}));
    // The page that finally arrives finds no view.
    EXPECT_TRUE(webViews.Live().empty());
}

TEST_F(WebViewServiceTest, APageThatRefusesEveryPermissionLeadsToTheSettingsAlert)
{
    Platform::Task<> open = OpenLoaded(CommunityPage("/home"));
    View().RaiseAllPermissionsDenied();
    // Asserted rather than expected, because the next lines read the first entry.
    ASSERT_EQ(alerts.Log().size(), 1u);
    EXPECT_EQ(alerts.Log()[0].title, "perm_common_title");
    EXPECT_EQ(alerts.Log()[0].labels, (std::vector<std::string>{"settings_btn", "close_btn"}));
}

} // namespace
} // namespace Orvane::Testing
