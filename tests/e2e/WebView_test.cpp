/*
 * Opens community pages through the web view service and checks the effects on the screen stack,
 * the page, the back end's requests, the analytics and the log. The fixture starts a signed-in
 * app, then collects the service's intents and closings in two lists that the tests read.
 * StartOnASmallPhone has to come first, since the service is resolved from the running app's
 * managers. After that, pages are opened, scripts are run in them, and the loop is either advanced
 * by a set time or polled until a condition holds. Two tests compare the app's frame with a stored
 * picture.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"
#include "platform/webview/EngineWebView.h"
#include "platform/webview/IWebView.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/community/WebView.h"
#include "src/community/WebViewFakeScreen.h"
#include "src/community/WebViewPanel.h"
#include "src/community/WebViewService.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UniversalPopupHelper.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

using nlohmann::json;

// Community pages in the app's web view, started through main's tables against the development
// back end's two roots. What only a page can do (post messages, read its CSS, ask for the camera)
// needs the browser engine; with the stand-in the app binds without a display those steps are
// skipped and the rest still runs.
class WebViewTest : public PictureE2eTest {
protected:
    void StartOnASmallPhone()
    {
        // Set before the app starts, so that it starts at the size the margins and pictures below
        // are measured against.
        Platform::Screen::SetSize(360, 640);
        StartSignedIn();
        ASSERT_NE(run->Managers(), nullptr);
        ASSERT_TRUE(run->WaitUntil([&] { return Screens().GetTopScreen() != nullptr; }));
        // Only the message is kept, in order of arrival; the second argument is dropped.
        _intents = Service().OnWebViewIntentReceived().Subscribe(
            [this](const std::string& message, const std::string&) { intents.push_back(message); });
        // A closing without a code is stored as "none", so it can't be mistaken for one with a
        // code, which is stored as text such as "503".
        _closed = Service().OnWebViewClosed().Subscribe(
            [this](std::optional<int> code) { closed.push_back(code ? std::to_string(*code) : std::string("none")); });
    }
    WebViewService& Service() { return run->Managers()->Resolve<WebViewService>(); }
    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    bool HasEngine() { return !run->Project().Resolve<Platform::IWebViewFactory>().IsFake(); }
    // Follows the instance and its platform view without a check, so a web view has to be open
    // before this is called.
    Platform::IWebView& Page() { return *Service().Instance()->PlatformView(); }

    // Opens the address as a screen of the app would and waits until the open has ended.
    Platform::Task<> OpenPage(const std::string& url, bool panel = true)
    {
        // A failed open counts as ended too, so the caller has to look at the returned task: a
        // page answered with 503 comes back faulted, not as a failed wait.
        Platform::Task<> open = Service().OpenAsync(url, "home_screen", "open_ugmc_button", panel, false, nullptr);
        EXPECT_TRUE(run->WaitFor(open));
        return open;
    }
    // A script's completion value in the page.
    std::optional<std::string> Evaluate(const std::string& script)
    {
        // The result comes through a callback, so the loop runs until it is in. The flag is
        // separate from the value because a script may also end with an empty result.
        bool done = false;
        std::optional<std::string> value;
        Page().EvaluateJs(script, [&](std::optional<std::string> result) {
            value = std::move(result);
            done = true;
        });
        EXPECT_TRUE(run->WaitUntil([&] { return done; }));
        return value;
    }
    // A tap on a button of the community page.
    void Tap(const std::string& id) { Evaluate("document.getElementById('" + id + "').click(); 'tapped'"); }
    // The delivered analytics events whose name starts with "webview".
    std::vector<json> WebViewAnalytics()
    {
        std::vector<json> events;
        // rfind from position 0 can match only at the start of the name, so an event that merely
        // contains "webview" further on is left out. The order of the file is kept, which the
        // tests on the last event rely on.
        for (json& event : EventLines(run->FlushedAnalyticsFile()))
            if (event["name"].get<std::string>().rfind("webview", 0) == 0)
                events.push_back(std::move(event));
        return events;
    }
    static std::vector<std::string> Names(const std::vector<json>& events)
    {
        std::vector<std::string> names;
        names.reserve(events.size());
        for (const json& event : events)
            names.push_back(event["name"]);
        return names;
    }
    void Settle()
    {
        // A second is enough for the page to finish sliding in or out; after 100 ms, as the last
        // test shows, it is still on its way.
        run->loop.Advance(1000);
        run->loop.RunFrames(3);
    }
    // The app's own frame, compared with the reference; the page is drawn over a copy of it at the
    // view's margins and left beside the test binary as "<label>-page.png" to look at, since the
    // engine's own picture of a page may differ between machines.
    std::vector<std::uint8_t> Capture(int& width, int& height, const std::string& label)
    {
        // Needs AttachPresenter first. The page is drawn into the copy only, so the returned frame
        // is the same kind of picture with or without an engine.
        std::vector<std::uint8_t> frame = presenter->Capture(width, height);
        std::vector<std::uint8_t> withPage = frame;
        if (run->Project().Resolve<Platform::IWebViewFactory>().CompositeInto(withPage, width, height)) {
            EXPECT_TRUE(Platform::ImageEncoder::WritePng(label + "-page.png", width, height, withPage));
        }
        return frame;
    }

    std::vector<std::string> intents;
    std::vector<std::string> closed;

private:
    // Members are destroyed in reverse order, so the subscriptions go before the lists their
    // handlers write to.
    Platform::Subscription _intents;
    Platform::Subscription _closed;
};

TEST_F(WebViewTest, OpeningACommunityPageReportsTheOpenPushesTheFakeScreenAndThePageTalksBack)
{
    StartOnASmallPhone();
    // A notch of 24 pixels and a gesture bar of 16.
    Platform::Screen::SetSafeArea({0, 16, 360, 640 - 16 - 24});
    const std::string home = backEnd.CommunityRoot() + "/home";
    Platform::Task<> open = OpenPage(home);
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_NE(dynamic_cast<WebViewFakeScreen*>(Screens().GetTopScreen()), nullptr);
    EXPECT_EQ(backEnd.RequestsTo("GET", "/home").size(), HasEngine() ? 1u : 0u);

    std::vector<json> events = WebViewAnalytics();
    // The whole list is compared, so an extra event or a different order fails as well.
    ASSERT_EQ(Names(events), (std::vector<std::string>{"webview_open_initiated", "webview_opened"}));
    for (const json& event : events) {
        EXPECT_EQ(event["params"]["webview_url"], home);
        EXPECT_EQ(event["params"]["screen_id"], "home_screen");
        EXPECT_EQ(event["params"]["webview_open_source"], "open_ugmc_button");
    }
    if (!HasEngine())
        GTEST_SKIP() << "no browser engine in this run: the page's own steps are left out";

    // The page reads the insets the app gave it.
    ASSERT_TRUE(run->WaitUntil([&] {
        return Evaluate("document.documentElement.style.getPropertyValue('--safe-area-inset-top')").value_or("") != "";
    }));
    // The safe area starts 16 above the bottom and is 640 - 16 - 24 = 600 high, which leaves 640 -
    // 616 = 24 at the top and 16 at the bottom.
    EXPECT_EQ(Evaluate("getComputedStyle(document.documentElement).getPropertyValue('--safe-area-inset-top').trim()"),
              "24px");
    EXPECT_EQ(
        Evaluate("getComputedStyle(document.documentElement).getPropertyValue('--safe-area-inset-bottom').trim()"),
        "16px");

    Tap("post");
    ASSERT_TRUE(run->WaitUntil([&] { return std::count(intents.begin(), intents.end(), "tap:hello") == 1; }));
    Tap("push");
    ASSERT_TRUE(
        run->WaitUntil([&] { return Service().Instance()->CurrentUrl() == backEnd.CommunityRoot() + "/bots/abc"; }));
    // Read again, as the first list was taken before the tap. The service, the last event and the
    // view itself must all give the new address.
    events = WebViewAnalytics();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["name"], "webview_url_changed");
    EXPECT_EQ(events.back()["params"]["webview_url"], backEnd.CommunityRoot() + "/bots/abc");
    EXPECT_EQ(Page().Url(), backEnd.CommunityRoot() + "/bots/abc");

    // The community itself may use the camera (the engine's stand-in devices, as Xvfb has none).
    auto* engine = dynamic_cast<Platform::EngineWebViewFactory*>(&run->Project().Resolve<Platform::IWebViewFactory>());
    ASSERT_NE(engine, nullptr);
    // Switched on before the page is opened again and asks for the camera; the page then posts the
    // outcome as an intent.
    engine->SetMockCaptureDevices(true);
    Platform::Task<> again = OpenPage(home);
    ASSERT_TRUE(again.IsCompletedSuccessfully());
    Tap("camera");
    ASSERT_TRUE(run->WaitUntil([&] { return std::count(intents.begin(), intents.end(), "camera: granted") == 1; }));
    EXPECT_TRUE(log.EntriesWith("Camera access denied").empty());
}

TEST_F(WebViewTest, APopupOverThePageSlidesItOutAndItsClosingReportsTheOpenFromTheStack)
{
    StartOnASmallPhone();
    Platform::Task<> open = OpenPage(backEnd.CommunityRoot() + "/home");
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    // Lets the page come to rest first, so that the change seen below is the popup's doing.
    Settle();
    EXPECT_TRUE(Page().GetVisibility());
    PopupScreen* popup = run->Managers()->Resolve<UniversalPopupHelper>().ShowNoConnectionPopup();
    ASSERT_NE(popup, nullptr);
    Settle();
    EXPECT_FALSE(Page().GetVisibility());
    // The page is moved out by its top margin: at the full screen height, 640 here, nothing of it
    // is left on screen.
    EXPECT_EQ(Page().Margins().top, Platform::Screen::Height());

    popup->CloseScreen();
    Settle();
    EXPECT_TRUE(Page().GetVisibility());
    // Back in place, the page starts right below the panel, so its top margin is the panel's
    // height in whole pixels.
    EXPECT_EQ(Page().Margins().top,
              static_cast<int>(Service().Instance()->Panel()->GetNode().Transform().GetWorldRect().height));
    const std::vector<json> events = WebViewAnalytics();
    ASSERT_FALSE(events.empty());
    // The page's return is reported as another open, but with the stack as its source and the
    // previous screen's id.
    EXPECT_EQ(events.back()["name"], "webview_opened");
    EXPECT_EQ(events.back()["params"]["webview_open_source"], "screen_stack");
    EXPECT_EQ(events.back()["params"]["screen_id"], Screens().PreviousScreenAnalyticsId());
    // Without this, two empty ids would satisfy the comparison above.
    EXPECT_FALSE(Screens().PreviousScreenAnalyticsId().empty());
}

TEST_F(WebViewTest, AnAddressWithATokenIsMaskedInAnalyticsAndTheLogAndOnlyTheLoadCarriesIt)
{
    StartOnASmallPhone();
    const std::string token = "one-time-7f3a9c";
    Secret(token);
    Platform::Task<> open = OpenPage(backEnd.CommunityRoot() + "/home?token=" + token + "&tab=bots");
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    // Closing adds the third event, so the masking is checked on the whole life of the view.
    Service().CloseWebView();
    Settle();
    // Only the token's value is replaced; its name and the parameter after it stay readable.
    const std::string masked = backEnd.CommunityRoot() + "/home?token=********&tab=bots";
    const std::vector<json> events = WebViewAnalytics();
    ASSERT_EQ(Names(events), (std::vector<std::string>{"webview_open_initiated", "webview_opened", "webview_closed"}));
    for (const json& event : events)
        EXPECT_EQ(event["params"]["webview_url"], masked);
    // This goes through the events of every name, not just the web view's, and searches their full
    // text, so the token is found under any key.
    for (const json& event : EventLines(run->FlushedAnalyticsFile()))
        EXPECT_EQ(event.dump().find(token), std::string::npos) << event.dump();
    if (HasEngine()) {
        const json requests = backEnd.RequestsTo("GET", "/home");
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0]["query"], "token=" + token + "&tab=bots");
    }
}

TEST_F(WebViewTest, AServerErrorOfTheCommunityClosesTheViewWithItsCode)
{
    StartOnASmallPhone();
    if (!HasEngine())
        GTEST_SKIP() << "the stand-in answers every page with 200";
    // The back end serves two roots, so the rule names the one it applies to as well as the path.
    backEnd.AddFault({{"root", "community"}, {"path", "/broken"}, {"status", 503}});
    Platform::Task<> open = OpenPage(backEnd.CommunityRoot() + "/broken");
    EXPECT_TRUE(open.IsFaulted());
    ASSERT_TRUE(run->WaitUntil([&] { return !closed.empty(); }));
    // Comparing the whole list also shows that the closing was reported just once.
    EXPECT_EQ(closed, (std::vector<std::string>{"503"}));
    EXPECT_FALSE(Service().IsWebViewOpen());
    EXPECT_EQ(log.EntriesWith("HttpError, status = 503, url = " + backEnd.CommunityRoot() + "/broken").size(), 1u);
}

TEST_F(WebViewTest, TheHostilePageOfAnotherOriginRaisesNothingAndIsDeniedTheCamera)
{
    StartOnASmallPhone();
    if (!HasEngine())
        GTEST_SKIP() << "no browser engine in this run: no page posts anything";
    // Xvfb has no camera: the engine's stand-in devices let the pages ask for one.
    auto* engine = dynamic_cast<Platform::EngineWebViewFactory*>(&run->Project().Resolve<Platform::IWebViewFactory>());
    ASSERT_NE(engine, nullptr);
    engine->SetMockCaptureDevices(true);
    // Served from the back end's main root instead of the community's, which makes it a page of
    // another origin.
    const std::string hostile = backEnd.Root() + "/pages/hostile.html";
    Platform::Task<> open = OpenPage(hostile);
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    // Waits for the page's messages to have been refused, so the checks for missing effects below
    // don't pass merely because nothing was posted yet.
    ASSERT_TRUE(run->WaitUntil([&] { return log.EntriesWith("Unable to accept a page message").size() >= 10; }));
    // Asked again now that the page is shown: a page in the background cannot ask at all.
    Evaluate("navigator.mediaDevices.getUserMedia({video: true}).then(function () {"
             " document.getElementById('camera-state').textContent = 'camera: granted'; },"
             " function (e) { document.getElementById('camera-state').textContent = 'camera: ' + e.name; }); 'asked'");
    // The script returns 'asked' at once and the answer to the camera request follows later, so it
    // is written into the page and polled there.
    ASSERT_TRUE(run->WaitUntil([&] {
        return Evaluate("document.getElementById('camera-state').textContent").value_or("").rfind("camera: ", 0) == 0;
    }));
    // NotAllowedError is the name browsers give to a refused permission; a missing device would
    // give another name.
    EXPECT_EQ(Evaluate("document.getElementById('camera-state').textContent"), "camera: NotAllowedError");
    EXPECT_FALSE(
        log.EntriesWith("Camera access denied to a page of " + Platform::WebViewOrigin(backEnd.Root())).empty());
    EXPECT_TRUE(intents.empty());
    EXPECT_EQ(Service().Instance()->CurrentUrl(), hostile);
    for (const json& event : WebViewAnalytics()) {
        EXPECT_NE(event["name"], "webview_url_changed");
        // Its intents (close, home, login, open, download, share) do nothing either.
        EXPECT_NE(event["name"], "webview_action_recieved");
    }
    EXPECT_TRUE(Service().IsWebViewOpen());
    EXPECT_TRUE(backEnd.RequestsTo("GET", "/api/ql/chat/exportChatToTxt").empty());
    // A refusal may be logged, but without the text the page sent.
    for (const std::string& entry : log.EntriesWith("Unable to accept a page message"))
        EXPECT_EQ(entry.find("tap:hello"), std::string::npos) << entry;
}

TEST_F(WebViewTest, ALongMessageAndOneOfBrokenTextNeitherCrashNorReachTheLog)
{
    StartOnASmallPhone();
    if (!HasEngine())
        GTEST_SKIP() << "no browser engine in this run: no page posts anything";
    Platform::Task<> open = OpenPage(backEnd.CommunityRoot() + "/home");
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    // The plain message is sent last, so once it has arrived the two before it have had their turn
    // and can be checked without another wait.
    Tap("long");
    Tap("broken");
    Tap("post");
    ASSERT_TRUE(run->WaitUntil([&] { return std::count(intents.begin(), intents.end(), "tap:hello") == 1; }));
    // The long one arrives whole; the broken one arrives repaired by the engine or is dropped.
    EXPECT_EQ(std::count(intents.begin(), intents.end(), "long:" + std::string(std::size_t{1024} * 1024, 'x')), 1);
    // Sixteen x in a row stand for any piece of the long message of 1,048,576; the size limit of
    // 65,536 characters catches an entry that swallowed a large text some other way.
    for (const std::string& entry : log.Entries()) {
        EXPECT_EQ(entry.find("xxxxxxxxxxxxxxxx"), std::string::npos);
        EXPECT_EQ(entry.find("broken:"), std::string::npos);
        EXPECT_LT(entry.size(), 64u * 1024u);
    }
    EXPECT_TRUE(Service().IsWebViewOpen());
}

TEST_F(WebViewTest, APageHeldBackFortySecondsFailsTheOpenAtThirty)
{
    StartOnASmallPhone();
    if (!HasEngine())
        GTEST_SKIP() << "the stand-in answers every page at once";
    backEnd.AddFault({{"root", "community"}, {"path", "/slow"}, {"delay_ms", 40000}});
    // Started directly, since OpenPage would wait for the end and the test has to look at the open
    // halfway.
    Platform::Task<> open =
        Service().OpenAsync(backEnd.CommunityRoot() + "/slow", "home_screen", "open_ugmc_button", true, false, nullptr);
    // The load goes out once the engine has started.
    ASSERT_TRUE(run->WaitUntil([&] {
        // The instance and its platform view may both be missing while the engine starts, so each
        // is tested before it is used.
        WebView* view = Service().Instance();
        return view && view->PlatformView() && view->PlatformView()->IsInitialized();
    }));
    run->loop.RunFrames(2);
    // At 29 s the open must still be waiting; the next 1.5 s bring it to 30.5 s, past the limit of
    // 30 but well short of the 40 s at which the page would answer.
    run->loop.Advance(29000);
    EXPECT_FALSE(open.IsCompleted());
    run->loop.Advance(1500);
    run->loop.RunFrames(2);
    ASSERT_TRUE(open.IsFaulted());
    EXPECT_EQ(log.EntriesWith("Unable to open " + backEnd.CommunityRoot() + "/slow: the page did not load within 30 s")
                  .size(),
              1u);
    // Gives the view time to go away before it is asked whether it is still open.
    Settle();
    EXPECT_FALSE(Service().IsWebViewOpen());
}

TEST_F(WebViewTest, OpenWebViewPicture)
{
    StartOnASmallPhone();
    // Attached before the page opens, because Capture reads the frame from the presenter.
    AttachPresenter();
    Platform::Task<> open = OpenPage(backEnd.CommunityRoot() + "/home");
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    // The page writes the insets it received into its own text; waiting for them keeps a
    // half-filled page out of the picture left to look at.
    if (HasEngine()) {
        ASSERT_TRUE(run->WaitUntil([&] {
            return Evaluate("document.getElementById('insets').textContent").value_or("").find("top = ") !=
                   std::string::npos;
        }));
    }
    Settle();
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> frame = Capture(width, height, "WebViewOpenPicture");
    Platform::Testing::ExpectFrameMatchesReference(
        frame, width, height, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/WebViewOpenPicture_reference.png",
        "WebViewOpenPicture");
}

TEST_F(WebViewTest, WebViewSlidingOutUnderAPopupPicture)
{
    StartOnASmallPhone();
    AttachPresenter();
    Platform::Task<> open = OpenPage(backEnd.CommunityRoot() + "/home");
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    Settle();
    ASSERT_NE(run->Managers()->Resolve<UniversalPopupHelper>().ShowNoConnectionPopup(), nullptr);
    // Stops the slide partway: Settle would run it to its end, and there would be no movement to
    // capture.
    run->loop.Advance(100);
    run->loop.RunFrames(1);
    // Makes sure that the frame was taken in time: a margin of 640 would mean that the page had
    // already left the screen.
    const int top = Page().Margins().top;
    EXPECT_GT(top, 0);
    EXPECT_LT(top, Platform::Screen::Height());
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> frame = Capture(width, height, "WebViewSlidingOutPicture");
    Platform::Testing::ExpectFrameMatchesReference(
        frame, width, height, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/WebViewSlidingOutPicture_reference.png",
        "WebViewSlidingOutPicture");
}

} // namespace
} // namespace Orvane::E2e
