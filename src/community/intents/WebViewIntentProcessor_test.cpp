/*
 * Posts page messages through the web view fixture and checks what the processor does with each:
 * its log lines, analytics events, screens, backend calls and shares. ParseParameters is tested
 * alone, as it needs no page. The other tests build the processor over recording fakes, open a
 * community page in the constructor and then send text through Post, so a message takes the same
 * path as one from a page. Journal, log and fakes keep their records for the length of a test, so
 * later checks in a test count earlier messages too.
 */
#include "src/community/intents/WebViewIntentProcessor.h"

#include "platform/net/HttpClient.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/community/IUgmcFacade.h"
#include "src/community/UgmcSharingConfig.h"
#include "src/community/WebViewFixture_testsupport.h"
#include "src/community/intents/ChatHistoryDownloader.h"
#include "src/engagement/ISharingManager.h"
#include "src/screens/ScreenManagerHelper.h"
#include "src/screens/UniversalPopupHelper.h"
#include "src/series/page/ComicPageScreensManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orvane::Testing {
namespace {

// Keeps the options of each share in the order they came and drops the event parameters. Sharing
// is always reported as enabled, so a missing share in a test is not due to this switch.
class IntentSharing final : public Analytics::ISharingManager {
public:
    bool IsSharingEnabled() const override { return true; }
    void ShareContent(const Analytics::SharingOptions& options, const std::vector<Analytics::EventParameter>&) override
    {
        shares.push_back(options);
    }
    std::vector<Analytics::SharingOptions> shares;
};

// Completes each open request at once and records nothing about it; only the return page for login
// is kept. Setting an empty page and clearing it leave the same state, so a test cannot tell those
// two calls apart.
class IntentFacade final : public Ugmc::IUgmcFacade {
public:
    Platform::Task<> OpenUrl(std::string, std::string, std::string, bool, bool, std::function<void()>, bool) override
    {
        return Platform::Task<>::CompletedTask();
    }
    Platform::Task<> OpenProfileUrl(std::string, std::string) override { return Platform::Task<>::CompletedTask(); }
    Platform::Task<> OpenCommunityUrl(std::string) override { return Platform::Task<>::CompletedTask(); }
    Platform::Task<> OpenBotUrl(Ugmc::Bots::BotData, std::string, std::string) override
    {
        return Platform::Task<>::CompletedTask();
    }
    Platform::Task<> OpenCreateBotUrl(std::string, std::string) override { return Platform::Task<>::CompletedTask(); }
    std::string GetCreateBotUrl() const override { return {}; }
    void SetCallbackOnLoginUrl(std::optional<std::string> url) override { callbackUrl = std::move(url); }
    void ClearCallbackOnLoginUrl() override { callbackUrl.reset(); }

    std::optional<std::string> callbackUrl;
};

class IntentUser final : public StorageSystem::ICurrentUserIdProvider {
public:
    int GetCurrentUserId() const override { return 7; }
};

// The processor over the web view fixture: the downloader's token waits for the test, the
// sharing, the facade and the content client record what they are asked.
class WebViewIntentProcessorTest : public ::testing::Test, public WebViewFixture {
protected:
    // The share item is in place and the processor initialized before the first page opens, so no
    // message can be posted ahead of its subscription. The main screen is there for the home and
    // login tests, which close what lies above it.
    WebViewIntentProcessorTest()
    {
        sharingConfig.items.push_back(std::make_shared<Ugmc::UgmcSharingConfig::ShareItem>(
            Ugmc::UgmcSharingConfig::ShareItem{nullptr, "ugmc_share_text"}));
        processor.Initialize();
        screens.CreateScreen("MainScreen");
        Open();
    }
    // The destructor body runs before members are destroyed, so Dispose still finds the services
    // that the processor refers to.
    ~WebViewIntentProcessorTest() override { processor.Dispose(); }

    // A failed assertion returns from this function only. Tests call it again after a message has
    // closed the page, because Post needs an open view.
    void Open()
    {
        Platform::Task<> open = OpenLoaded(CommunityPage("/home"));
        ASSERT_TRUE(open.IsCompletedSuccessfully());
    }
    void Post(const std::string& message)
    {
        View().PostMessage(message);
        // One frame gives the loop a chance to run what the message has queued before the test
        // looks at the result.
        loop.RunFrames(1);
    }
    std::vector<std::string> ActionEvents() const
    {
        std::vector<std::string> events;
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test. The page address and action stay in the line for exact comparison.
        for (const std::string& line : journal)
            if (line.rfind("webview_action_recieved", 0) == 0)
                events.push_back(line);
        return events;
    }
    // Either sign is enough, since a single frame after the message need not finish the whole
    // closing.
    bool ClosingOrClosed() const { return !service.IsWebViewOpen() || service.FakeScreen() == nullptr; }
    // Each request adds one source, so the size of tokens is the number of downloads that got as
    // far as asking for a token. The task stays pending until the test settles its source.
    Platform::Task<std::string> NextToken()
    {
        tokens.emplace_back();
        return tokens.back().GetTask();
    }

    IntentSharing sharing;
    IntentFacade facade;
    IntentUser user;
    Ugmc::UgmcSharingConfig sharingConfig;
    FakeGameClient gameClient;
    UniversalPopupHelper popups{screens, user, texts, noMail};
    ScreenManagerHelper screenHelper{screens};
    Series::ComicPageScreensManager pages{screens, screenHelper, gameClient, texts};
    Platform::HttpClient http{loop};
    std::vector<Platform::TaskCompletionSource<std::string>> tokens;
    // The token function captures the fixture and defers to NextToken, so the test decides when a
    // token request ends and whether it fails.
    ChatHistoryDownloader downloader{{[this] { return NextToken(); }, [] { return std::string(CommunityRoot); }, http,
                                      [] { return std::filesystem::temp_directory_path(); }}};
    // Members are made in the order of declaration, so the processor stands after the fakes and
    // helpers it takes by reference; it is also destroyed before them.
    WebViewIntentProcessor processor{{service, sharing, texts, sharingConfig, popups, pages, gameClient, screens,
                                      facade, downloader, nativeUi, analytics}};

private:
    class NoMail final : public Analytics::ISupportEmailSender {
    public:
        void Send(Analytics::SupportEmailSource, const std::vector<std::pair<std::string, std::string>>&) override { }
    } noMail;
};

// Splitting comes before unescaping, and only values are unescaped: %2Fbots%2Fabc%3Fx%3D1 becomes
// /bots/abc?x=1 without its "=" starting a new pair, while the key %41 stays as it is. A plus
// turns into a space and the malformed %zz is left alone. Only the first question mark separates,
// so x?y is a whole value.
TEST(WebViewIntentParametersTest, PairsAfterTheFirstQuestionMarkAreReadAsTheyCome)
{
    using Map = std::map<std::string, std::string, std::less<>>;
    const struct {
        const char* message;
        Map expected;
    } cases[] = {
        {"ql-intent", {}},
        {"ql-intent?", {}},
        {"ql-intent?action=close&version=1", {{"action", "close"}, {"version", "1"}}},
        {"ql-intent?a=1&a=2", {{"a", "2"}}},
        {"ql-intent?novalue&=empty&k=", {{"k", ""}}},
        {"ql-intent?callback_url=%2Fbots%2Fabc%3Fx%3D1&t=a+b%zz", {{"callback_url", "/bots/abc?x=1"}, {"t", "a b%zz"}}},
        {"ql-intent?%41=x?y", {{"%41", "x?y"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebViewIntentProcessor::ParseParameters(c.message), c.expected) << c.message;
}

// Both messages close the page, so the event list is what tells them apart: version 1 leaves none,
// version 0 leaves exactly one.
TEST_F(WebViewIntentProcessorTest, ANewerVersionClosesWithoutAnEventAndWithoutItTheEventGoesFirst)
{
    Post("ql-intent?action=close&version=1");
    EXPECT_TRUE(ClosingOrClosed());
    EXPECT_TRUE(ActionEvents().empty());

    // The first message closed the page, so the second needs a new one. The journal is not
    // emptied; the count of one below also confirms that the first message added nothing.
    Open();
    Post("ql-intent?action=close&version=0");
    EXPECT_TRUE(ClosingOrClosed());
    ASSERT_EQ(ActionEvents().size(), 1u);
    EXPECT_EQ(ActionEvents()[0],
              "webview_action_recieved webview_url=" + CommunityPage("/home") + " webview_action=close");
}

// The first message carries a valid close action, so the page would go if the marker were not
// checked. The unknown action is still reported as an event, and comparing the whole list shows
// that the other two messages sent none.
TEST_F(WebViewIntentProcessorTest, MessagesWithoutTheMarkerOrAnActionAndUnknownActionsDoNothingMore)
{
    Post("tap:hello?action=close");
    Post("ql-intent?version=0");
    Post("ql-intent?action=dance");
    EXPECT_TRUE(service.IsWebViewOpen());
    EXPECT_NE(service.FakeScreen(), nullptr);
    EXPECT_TRUE(Logged("[WebViewIntentProcessor] Intent is missing action param"));
    EXPECT_EQ(ActionEvents(), (std::vector<std::string>{"webview_action_recieved webview_url=" +
                                                        CommunityPage("/home") + " webview_action=dance"}));
    EXPECT_TRUE(sharing.shares.empty());
}

TEST_F(WebViewIntentProcessorTest, ReloadAndHome)
{
    // The number of loads is taken first, to show that a reload goes through the view's own reload
    // call and not through a second load of the address.
    const std::size_t loads = View().Loads().size();
    Post("ql-intent?action=reload_page_request");
    EXPECT_EQ(View().ReloadCalls(), 1);
    EXPECT_EQ(View().Loads().size(), loads);
    // A screen besides the main one is needed to see that home closes the others and keeps the
    // main screen.
    screens.CreateScreen("ShopScreen");
    Post("ql-intent?action=home");
    EXPECT_TRUE(ClosingOrClosed());
    EXPECT_EQ(screens.FindScreen<ShopScreen>(), nullptr);
    EXPECT_NE(screens.FindScreen<TestMainScreen>(), nullptr);
}

// Without toon_id the processor logs, shows a popup and sends nothing. With it, one request for
// the title goes out; the empty call list before it makes the count of one meaningful.
TEST_F(WebViewIntentProcessorTest, OpenContentAsksForTheTitleOrSaysWhyNot)
{
    Post("ql-intent?action=open_content");
    EXPECT_TRUE(Logged("[WebViewIntentProcessor] Unable to execute 'open_content' intent, 'toon_id' is missing"));
    EXPECT_NE(screens.FindScreen<NoAdsPopup>(), nullptr) << "the no-connection popup (a universal popup)";
    EXPECT_TRUE(gameClient.calls.empty());

    Post("ql-intent?action=open_content&toon_id=12");
    ASSERT_EQ(gameClient.calls.size(), 1u);
    EXPECT_NE(gameClient.calls[0].url.find("/toons/12"), std::string::npos) << gameClient.calls[0].url;
    EXPECT_NE(gameClient.calls[0].url.find("include=media,episodes,tags"), std::string::npos)
        << gameClient.calls[0].url;
    EXPECT_TRUE(service.IsWebViewOpen()) << "the page stays below the series page";
}

// Login clears the way for the profile screen, stores the unescaped return page in the facade and
// drops it again when the profile closes.
TEST_F(WebViewIntentProcessorTest, LoginOpensTheProfileAndItsClosingForgetsTheReturnPage)
{
    screens.CreateScreen("ShopScreen");
    Post("ql-intent?action=login&callback_url=%2Fbots%2Fabc");
    EXPECT_TRUE(ClosingOrClosed());
    EXPECT_EQ(screens.FindScreen<ShopScreen>(), nullptr);
    ProfileScreen* profile = screens.FindScreen<ProfileScreen>();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(facade.callbackUrl, "/bots/abc");
    profile->CloseScreen(true);
    // The return page is cleared in answer to the screen's closing, so the loop has to run before
    // the check.
    loop.RunFrames(2);
    EXPECT_FALSE(facade.callbackUrl.has_value());

    // Without a return page nothing is remembered.
    Open();
    Post("ql-intent?action=login");
    EXPECT_NE(screens.FindScreen<ProfileScreen>(), nullptr);
    EXPECT_FALSE(facade.callbackUrl.has_value());
}

// The configuration holds a single item, so whichever way one is picked the text is known. A text
// share carries a body and no file path.
TEST_F(WebViewIntentProcessorTest, ShareTakesAnItemOfTheConfigurationAndSaysSoWithoutOne)
{
    Post("ql-intent?action=share");
    ASSERT_EQ(sharing.shares.size(), 1u);
    EXPECT_EQ(sharing.shares[0].body, texts.GetStringByKey("ugmc_share_text"));
    EXPECT_TRUE(sharing.shares[0].textFilePath.empty());
    // The processor refers to this same object, so emptying it here takes effect on the next
    // message without a new processor.
    sharingConfig.items.clear();
    Post("ql-intent?action=share");
    EXPECT_EQ(sharing.shares.size(), 1u);
    EXPECT_TRUE(Logged("[WebViewIntentProcessor] Unable to share, config is null"));
}

// A missing chat_id is refused before a token is asked for. After that the current chat id serves
// as the guard: c2 is turned away while c1 is pending, and an outcome counts only if its chat id
// matches.
TEST_F(WebViewIntentProcessorTest, OneChatDownloadAtATimeItsFileIsSharedAndAFailureShowsTheAlert)
{
    Post("ql-intent?action=file_download");
    EXPECT_TRUE(Logged("[WebViewIntentProcessor] Unable to execute 'file_download' intent, chat_id param is missing"));
    EXPECT_TRUE(tokens.empty());

    Post("ql-intent?action=file_download&chat_id=c1");
    Post("ql-intent?action=file_download&chat_id=c2");
    EXPECT_EQ(tokens.size(), 1u) << "the second waits for the first";
    EXPECT_EQ(processor.CurrentDownloadChatId(), "c1");
    // The success signal is raised by hand, so the outcome is tested without a real transfer; the
    // token for c1 is never settled.
    downloader.OnSuccess().Invoke("c2", "/tmp/other.txt");
    EXPECT_TRUE(sharing.shares.empty()) << "another chat's outcome is not ours";
    downloader.OnSuccess().Invoke("c1", "/tmp/chat.txt");
    ASSERT_EQ(sharing.shares.size(), 1u);
    EXPECT_EQ(sharing.shares[0].textFilePath, "/tmp/chat.txt");
    EXPECT_TRUE(sharing.shares[0].body.empty());
    EXPECT_FALSE(processor.CurrentDownloadChatId().has_value());

    // A token failure ends in the native alert, the log line and a free guard.
    tokens.clear();
    Post("ql-intent?action=file_download&chat_id=c3");
    ASSERT_EQ(tokens.size(), 1u);
    // The text of this exception must come out at the end of the log line below, which shows that
    // the cause survives the way from the token to the processor.
    tokens[0].TrySetException(std::make_exception_ptr(std::runtime_error("no token")));
    loop.RunFrames(2);
    ASSERT_EQ(alerts.Log().size(), 1u);
    EXPECT_EQ(alerts.Log()[0].title, texts.GetStringByKey("oops_popup"));
    EXPECT_TRUE(Logged("[WebViewIntentProcessor] Chat history download failed, message = no token"));
    EXPECT_FALSE(processor.CurrentDownloadChatId().has_value());
}

} // namespace
} // namespace Orvane::Testing
