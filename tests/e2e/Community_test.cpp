/*
 * Tests the community part of the app: its own access token, calls to the community back end,
 * pages in the web view, the profile cache and the messages a page posts back. An account token is
 * exchanged for a community token, which is kept in the key store and sent with community calls; a
 * page is first opened through a redirect that signs the user in. The fixture starts the app with
 * both roots and runs its loop until a task ends. Tests clear the recorded requests before a step
 * they count, and checks on page contents need a browser engine.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "src/ui/LoadableImage.h"

#include "platform/device/ProtectedKeyStore.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Screen.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "platform/webview/IWebView.h"
#include "src/series/page/ComicPageBase.h"
#include "src/screens/IMainScreen.h"
#include "platform/sdk/LocalShareSheet.h"
#include "platform/sdk/LocalNativeAlerts.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/webview/FakeWebView.h"
#include "src/backend/identity/LoginMethod.h"
#include "src/community/UgmcAuthService.h"
#include "src/community/UgmcClient.h"
#include "src/community/UgmcClientRequest.h"
#include "src/community/UgmcFacade.h"
#include "src/community/UgmcProfileService.h"
#include "src/community/WebView.h"
#include "src/community/WebViewService.h"
#include "src/core/time/InternetConnectionCheckManager.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UiBlocker.h"
#include "src/screens/UniversalPopup.h"
#include "src/screens/network/FailedRequestPopup.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

using nlohmann::json;
using Protocol::Ugmc::GetStoryGroupBots;
using Protocol::Ugmc::KmoGender;
using Protocol::Ugmc::QlBotInfo;

// The page's intent buttons (the message each posts): tapped in the page with the browser
// engine, posted through the stand-in view without it.
const std::map<std::string, std::string>& PageIntents()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The keys are the ids of elements in the page; the callback address in the login
    // message is percent-encoded and reads /bots/abc.
    static const std::map<std::string, std::string> intents = {
        {"intent-open", "ql-intent?action=open_content&toon_id=1"},
        {"intent-close", "ql-intent?action=close"},
        {"intent-close-v1", "ql-intent?action=close&version=1"},
        {"intent-download", "ql-intent?action=file_download&chat_id=chat-1"},
        {"intent-login", "ql-intent?action=login&callback_url=%2Fbots%2Fabc"},
        {"intent-home", "ql-intent?action=home"},
        {"intent-unknown", "ql-intent?action=dance"},
    };
    return intents;
}

// The community client, its token, the facade and the profile cache against the development
// back end's two roots. Page contents need the browser engine (the Xvfb run); without it those
// checks are skipped and the rest still runs.
class CommunityTest : public E2eTest {
protected:
    AppStart& StartCommunity(std::string deepLink = {})
    {
        // The third argument adds the community root, and the deep link has to be in the options
        // before Start. Failures are recorded with EXPECT because ASSERT cannot be used in a
        // function that returns a value.
        Startup::AppEnvironment environment =
            AppStart::Environment(dataDir.Path(), backEnd.Root(), backEnd.CommunityRoot());
        environment.options.deepLink = std::move(deepLink);
        AppStart& app = Start(environment);
        EXPECT_TRUE(app.FinishStart());
        EXPECT_NE(app.Managers(), nullptr);
        if (auto token = app.Auth().Token())
            Secret(*token);
        return app;
    }

    Ugmc::UgmcClient& Client() { return run->Get<Ugmc::UgmcClient>(); }
    Ugmc::UgmcAuthService& Tokens() { return run->Get<Ugmc::UgmcAuthService>(); }
    Ugmc::UgmcFacade& Facade() { return run->Managers()->Resolve<Ugmc::UgmcFacade>(); }
    WebViewService& WebViews() { return run->Managers()->Resolve<WebViewService>(); }
    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    Platform::ProtectedKeyStore& KeyStore() { return run->Get<Platform::ProtectedKeyStore>(); }
    bool HasEngine() { return !run->Project().Resolve<Platform::IWebViewFactory>().IsFake(); }

    std::string FirstComicStoryGroup()
    {
        return backEnd.GetJson("/api/v2/toons/toons/1")["data"]["story_group_id"].get<std::string>();
    }
    std::string GetToken()
    {
        Platform::Task<std::string> token = Tokens().GetToken();
        EXPECT_TRUE(run->WaitFor(token));
        EXPECT_TRUE(token.IsCompletedSuccessfully());
        // After a failed exchange the failure is recorded and the caller gets an empty string,
        // since GetResult is read only from a task that succeeded.
        std::string text = token.IsCompletedSuccessfully() ? token.GetResult() : std::string();
        Secret(text);
        return text;
    }
    std::size_t TokenRequests() { return backEnd.RequestsTo("GET", "/api/ql-token/generateToken").size(); }
    std::vector<QlBotInfo> Bots(const std::string& storyGroupId)
    {
        GetStoryGroupBots request(storyGroupId);
        // A locale is set on the request, yet the first test below expects no X-Locale header on
        // the community call.
        request.SetLocale("ru");
        auto sending = request.SendAsync(Client());
        EXPECT_TRUE(run->WaitFor(sending));
        EXPECT_TRUE(sending.IsCompletedSuccessfully());
        // The result is dereferenced only on success; otherwise the list is empty and the test
        // carries on with the failure recorded.
        return sending.IsCompletedSuccessfully() ? *sending.GetResult() : std::vector<QlBotInfo>{};
    }
    // Every redirect token the app asked for is a secret.
    void RegisterRedirectTokens()
    {
        for (const json& request : backEnd.RequestsTo("GET", "/ugmc/redirect")) {
            const std::string query = request["query"].get<std::string>();
            const std::size_t at = query.find("token=");
            // Skips the six characters of token= and stops before the next ampersand. In
            // token=abc&redirect_uri=x the match is at 0 and the ampersand at 9, so 9 - 0 - 6
            // leaves 3 characters, abc. With no ampersand after it the length becomes huge and
            // substr stops at the end of the query.
            if (at != std::string::npos)
                Secret(query.substr(at + 6, query.find('&', at) - at - 6));
        }
    }
    // True means that the task ended in time, not that it succeeded. Tokens are registered in both
    // cases, since the redirect may have been requested before a timeout.
    bool Open(Platform::Task<> open)
    {
        const bool ended = run->WaitFor(open);
        RegisterRedirectTokens();
        return ended;
    }
    // A script's completion value in the open page.
    std::optional<std::string> Evaluate(const std::string& script)
    {
        // Needs an open web view. The answer comes through a callback, so the loop is run until
        // done is set; value stays empty when the script gives no result.
        bool done = false;
        std::optional<std::string> value;
        WebViews().Instance()->PlatformView()->EvaluateJs(script, [&](std::optional<std::string> result) {
            value = std::move(result);
            done = true;
        });
        EXPECT_TRUE(run->WaitUntil([&] { return done; }));
        return value;
    }
    std::optional<std::string> SignedInLine() { return Evaluate("document.getElementById('account').textContent"); }
    // A tap on one of the page's intent buttons.
    void TapPageIntent(const std::string& id)
    {
        if (HasEngine()) {
            // The trailing string gives the script a plain completion value whatever click()
            // returns, and Evaluate runs the loop until it arrives.
            Evaluate("document.getElementById('" + id + "').click(); 'tapped'");
            return;
        }
        // The reference cast throws if the factory is of another kind, and at() throws for an id
        // missing from PageIntents(), so a mistyped id cannot pass unnoticed here.
        auto& views = dynamic_cast<Platform::FakeWebViewFactory&>(run->Project().Resolve<Platform::IWebViewFactory>());
        // The stand-in stays at the sign-in redirect's address: the message comes from the community.
        views.Last()->PostMessage(PageIntents().at(id), true, Platform::WebViewOrigin(backEnd.CommunityRoot()));
    }
    std::vector<FailedRequestPopup*> FailedRequestPopups()
    {
        std::vector<FailedRequestPopup*> popups;
        for (BaseScreen* screen : Screens().Screens())
            if (auto* popup = dynamic_cast<FailedRequestPopup*>(screen))
                popups.push_back(popup);
        return popups;
    }
};

TEST_F(CommunityTest, ACommunityCallCarriesOnlyTheCommunityTokenFetchedOnceForTwoCallers)
{
    StartCommunity();
    // Drops what the start sent, so the counts below begin at zero.
    backEnd.ClearRequests();
    // Both calls are made before the loop is run again, so the second finds the first still under
    // way and has to join it rather than start its own exchange.
    Platform::Task<std::string> first = Tokens().GetToken();
    Platform::Task<std::string> second = Tokens().GetToken();
    ASSERT_TRUE(run->WaitFor(first));
    ASSERT_TRUE(run->WaitFor(second));
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    const std::string& token = first.GetResult();
    Secret(token);
    EXPECT_EQ(second.GetResult(), token);
    const json exchanges = backEnd.RequestsTo("GET", "/api/ql-token/generateToken");
    ASSERT_EQ(exchanges.size(), 1u);
    // The same header name carries two different tokens: the account's on the exchange, the
    // community's on the call after it.
    EXPECT_EQ(Header(exchanges[0], "accessToken"), *run->Auth().Token());

    const std::vector<QlBotInfo> bots = Bots(FirstComicStoryGroup());
    ASSERT_EQ(bots.size(), 3u);
    EXPECT_EQ(bots[0].gender, KmoGender::Male) << "sent as a name";
    EXPECT_EQ(bots[1].gender, KmoGender::Female) << "sent as a number";
    EXPECT_FALSE(bots[0].handle.empty());
    const json calls = backEnd.RequestsTo("GET", "/api/ql/bot/storyGroupBots");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(Header(calls[0], "accessToken"), token);
    for (const char* absent : {"Accept", "X-Locale", "Authorization"})
        EXPECT_FALSE(HasHeader(calls[0], absent)) << absent;
    EXPECT_EQ(TokenRequests(), 1u) << "the stored token serves the call";

    // The token lives in the key store only: no other file of the data folder holds it.
    EXPECT_EQ(KeyStore().Read("UgmcAuthTokenKey"), token);
    EXPECT_EQ(KeyStore().Read("CachedUserIdKey"), std::to_string(run->Profile().Id()));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir.Path())) {
        // The key store's own file is the one place the token may be. Paths are compared by their
        // text, so both have to be spelled alike for this exemption to work.
        if (!entry.is_regular_file() || entry.path() == KeyStore().FilePath())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str().find(token), std::string::npos) << entry.path();
    }
}

TEST_F(CommunityTest, ATokenAnswerWithoutContentStoresNothingAndAnotherAccountsTokenIsNotReused)
{
    StartCommunity();
    // 204 counts as success in HTTP but has no body, so there is no token to store. The fault
    // applies once, which lets the second exchange in this test go through.
    backEnd.AddFault({{"root", "community"}, {"path", "/api/ql-token/generateToken"}, {"status", 204}, {"times", 1}});
    Platform::Task<std::string> failed = Tokens().GetToken();
    ASSERT_TRUE(run->WaitFor(failed));
    ASSERT_TRUE(failed.IsFaulted());
    try {
        std::rethrow_exception(failed.Exception());
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Failed to generate ugmc token, status = 204");
    }
    EXPECT_FALSE(KeyStore().Read("UgmcAuthTokenKey").has_value());

    // A token kept for another account id is asked for again.
    KeyStore().Write("UgmcAuthTokenKey", "token-of-another-account");
    // One above the current id, so it cannot match: with account 5 the store says 6.
    KeyStore().Write("CachedUserIdKey", std::to_string(run->Profile().Id() + 1));
    backEnd.ClearRequests();
    const std::string token = GetToken();
    EXPECT_NE(token, "token-of-another-account");
    EXPECT_EQ(TokenRequests(), 1u);
    EXPECT_EQ(KeyStore().Read("CachedUserIdKey"), std::to_string(run->Profile().Id()));
}

TEST_F(CommunityTest, TheFailedRequestPopupsRetryMakesTheNextCallFetchANewToken)
{
    StartCommunity();
    const std::string token = GetToken();
    // Applies once: the call fails now, and the same call after the retry is answered.
    backEnd.AddFault({{"root", "community"}, {"path", "/api/ql/bot/storyGroupBots"}, {"status", 503}, {"times", 1}});
    GetStoryGroupBots request(FirstComicStoryGroup());
    auto failing = request.SendAsync(Client());
    ASSERT_TRUE(run->WaitFor(failing));
    EXPECT_TRUE(failing.IsFaulted());
    ASSERT_TRUE(run->WaitUntil([&] { return FailedRequestPopups().size() == 1; }));
    EXPECT_EQ(FailedRequestPopups()[0]->StatusCode(), 503);
    // Cleared between the failure and the click, so only exchanges made after the retry are
    // counted.
    backEnd.ClearRequests();
    FailedRequestPopups()[0]->OnButtonClick();
    run->loop.RunFrames(3);
    // The click removes the stored token, and three frames later no new one has taken its place.
    // It is the next community call, made by Bots(), that finds none and fetches one.
    EXPECT_FALSE(KeyStore().Read("UgmcAuthTokenKey").has_value());
    EXPECT_EQ(Bots(FirstComicStoryGroup()).size(), 3u);
    EXPECT_EQ(TokenRequests(), 1u);
    const std::string renewed = KeyStore().Read("UgmcAuthTokenKey").value_or("");
    Secret(renewed);
    EXPECT_NE(renewed, token);
}

TEST_F(CommunityTest, WithoutAnAccountTokenTheTokenRequestFailsAtOnceSendingNothing)
{
    StartCommunity();
    backEnd.ClearRequests();
    run->Auth().DeleteLocalUserCredentials();
    ASSERT_FALSE(run->Auth().Token().has_value());
    Platform::Task<std::string> token = Tokens().GetToken();
    ASSERT_TRUE(run->WaitFor(token));
    EXPECT_TRUE(token.IsFaulted());
    // A failed task alone does not show that nothing was sent, so the count is read after
    // Barrier().
    Barrier();
    EXPECT_EQ(TokenRequests(), 0u);
}

TEST_F(CommunityTest, ABotPageOpensSignedInThroughTheRedirectThenStraightAndAgainAfterAUserChange)
{
    StartCommunity();
    const std::vector<QlBotInfo> bots = Bots(FirstComicStoryGroup());
    // The call above fetched a token by itself, without the GetToken() helper that would have
    // registered it.
    Secret(KeyStore().Read("UgmcAuthTokenKey").value_or(""));
    ASSERT_EQ(bots.size(), 3u);
    const Ugmc::Bots::BotData bot = Ugmc::Bots::BotData::FromInfo(bots[0], FirstComicStoryGroup());
    backEnd.ClearRequests();
    ASSERT_TRUE(Open(Facade().OpenBotUrl(bot, "read_page", "open_bot_button")));
    // One auth-token request marks an opening through the sign-in redirect; a later step tells a
    // direct opening by its absence.
    ASSERT_EQ(backEnd.RequestsTo("GET", "/api/v2/ugmc/auth-token").size(), 1u);
    EXPECT_TRUE(run->WaitUntil([&] { return !run->Get<UiBlocker>().IsBlocked(); }));
    const std::string accountLine = "Signed in as account " + std::to_string(run->Profile().Id());
    if (HasEngine()) {
        const json redirects = backEnd.RequestsTo("GET", "/ugmc/redirect");
        ASSERT_EQ(redirects.size(), 1u);
        const std::string query = redirects[0]["query"].get<std::string>();
        EXPECT_NE(query.find("&redirect_uri=%2Fbots%2F" + bot.handle), std::string::npos) << query;
        EXPECT_EQ(SignedInLine(), accountLine);
        const auto events = EventLines(run->FlushedAnalyticsFile());
        // The iterator and the reference taken from it point into events, so that list has to stay
        // alive until the last check.
        auto opened =
            std::find_if(events.begin(), events.end(), [](const json& e) { return e["name"] == "webview_open_bot"; });
        ASSERT_NE(opened, events.end());
        const json& parameters = (*opened)["params"];
        EXPECT_EQ(parameters["webview_url"], "/bots/" + bot.handle);
        EXPECT_EQ(parameters["bot_id"], bot.id);
        EXPECT_EQ(parameters["bot_name"], bot.name);
        EXPECT_EQ(parameters["bot_semantic_id"], bot.semanticId);
        EXPECT_EQ(parameters["story_group_id"], bot.storyGroupId);

        // Signed in: the next open goes straight to the community root.
        WebViews().CloseWebView();
        // Cleared between the two openings: the first one's auth-token request would otherwise
        // fail the check below.
        backEnd.ClearRequests();
        ASSERT_TRUE(Open(Facade().OpenCommunityUrl("home_screen")));
        EXPECT_TRUE(backEnd.RequestsTo("GET", "/api/v2/ugmc/auth-token").empty());
        EXPECT_EQ(SignedInLine(), accountLine);
    }

    // Another user: through the redirect again.
    WebViews().CloseWebView();
    // Raised by hand: the account and its id stay the same, and the event alone has to make the
    // next opening sign in again.
    run->Profile().OnUserChanged().Invoke();
    backEnd.ClearRequests();
    ASSERT_TRUE(Open(Facade().OpenProfileUrl("profile_screen", "profile_button")));
    EXPECT_EQ(backEnd.RequestsTo("GET", "/api/v2/ugmc/auth-token").size(), 1u);
}

TEST_F(CommunityTest, PathsOutsideTheCommunityAreRefusedAndARefusedReturnPageOpensTheProfile)
{
    StartCommunity();
    backEnd.ClearRequests();
    // A leading double slash names a host, not a path, though it starts like one. The call still
    // ends in time; the refusal shows in the log, the absent token request and the view that stays
    // shut.
    ASSERT_TRUE(Open(Facade().OpenUrl("//evil.example/x", "", "deep_link")));
    EXPECT_TRUE(backEnd.RequestsTo("GET", "/api/v2/ugmc/auth-token").empty());
    EXPECT_FALSE(WebViews().IsWebViewOpen());
    EXPECT_EQ(log.EntriesWith("Refused to open a community address outside the community: //evil.example/x").size(),
              1u);

    // The stored return address is taken up by the next profile opening. As it is refused there,
    // the redirect goes to /profile/me, which is %2Fprofile%2Fme once encoded.
    Facade().SetCallbackOnLoginUrl("//evil.example/x");
    ASSERT_TRUE(Open(Facade().OpenProfileUrl("profile_screen", "profile_button")));
    EXPECT_EQ(log.EntriesWith("the profile page opens instead: //evil.example/x").size(), 1u);
    if (HasEngine()) {
        const json redirects = backEnd.RequestsTo("GET", "/ugmc/redirect");
        ASSERT_EQ(redirects.size(), 1u);
        EXPECT_NE(redirects[0]["query"].get<std::string>().find("redirect_uri=%2Fprofile%2Fme"), std::string::npos);
    }
}

TEST_F(CommunityTest, ACustomAddressKeepsItsCaseLosesItsBlanksAndGetsASchemeUnlessItHasOne)
{
    struct Case {
        const char* given;
        const char* expected;
    };
    for (const Case c :
         {Case{"  https://Example.org/Path/A B ", "https://Example.org/Path/AB"},
          Case{"HTTP://example.org/X", "HTTP://example.org/X"}, Case{"httpbin.org/Get", "https://httpbin.org/Get"},
          Case{"http:example.org", "https://http:example.org"}, Case{"\texample.org/\nq", "https://example.org/q"}})
        EXPECT_EQ(Ugmc::UgmcFacade::NormalizeCustomUrl(c.given), c.expected) << c.given;
}

TEST_F(CommunityTest, ALaunchDeepLinkToACommunityPageOpensIt)
{
    const std::string link =
        "quillora://open?deep_link_value=" +
        Protocol::ClientRequestBase::EscapeQueryValue(json{{"categoryType", "UGMC"}, {"payload", "/bots/abc"}}.dump());
    StartCommunity(link);
    ASSERT_TRUE(run->WaitUntil([&] { return WebViews().IsWebViewOpen(); }));
    ASSERT_TRUE(run->WaitUntil([&] { return !backEnd.RequestsTo("GET", "/api/v2/ugmc/auth-token").empty(); }));
    if (HasEngine()) {
        ASSERT_TRUE(run->WaitUntil([&] { return !backEnd.RequestsTo("GET", "/bots/abc").empty(); }));
        RegisterRedirectTokens();
        const json redirects = backEnd.RequestsTo("GET", "/ugmc/redirect");
        ASSERT_EQ(redirects.size(), 1u);
        EXPECT_NE(redirects[0]["query"].get<std::string>().find("redirect_uri=%2Fbots%2Fabc"), std::string::npos);
        ASSERT_TRUE(run->WaitUntil([&] { return SignedInLine().has_value(); }));
        EXPECT_EQ(SignedInLine(), "Signed in as account " + std::to_string(run->Profile().Id()));
    }
    ASSERT_TRUE(run->WaitUntil([&] { return !run->Get<UiBlocker>().IsBlocked(); }));
    RegisterRedirectTokens();
    EXPECT_EQ(backEnd.RequestsTo("GET", "/api/v2/ugmc/auth-token").size(), 1u);
}

TEST_F(CommunityTest, TheProfileCacheServesGhostsNothingAndALinkedAccountForThirtySeconds)
{
    StartCommunity();
    auto& profiles = run->Managers()->Resolve<Ugmc::UgmcProfileService>();
    backEnd.ClearRequests();
    // The account is still a ghost here, before any login is linked: it gets a null profile and,
    // as the count after Barrier() shows, causes no request.
    auto ghost = profiles.RequestUserProfileAsync();
    ASSERT_TRUE(run->WaitFor(ghost));
    EXPECT_EQ(ghost.GetResult(), nullptr);
    Barrier();
    EXPECT_TRUE(backEnd.RequestsTo("GET", "/api/ql/userProfile").empty());

    const std::string providerToken = "google-user-community-77";
    Secret(providerToken);
    auto link = run->Auth().LinkAccountAsync(Login::LoginMethod::Google, providerToken);
    ASSERT_TRUE(run->WaitFor(link));
    ASSERT_TRUE(link.IsCompletedSuccessfully());
    Secret(run->Auth().BackendToken().value_or(""));
    auto refresh = run->Profile().UpdateAccountInfoAsync();
    ASSERT_TRUE(run->WaitFor(refresh));
    ASSERT_FALSE(run->Profile().IsGhost());

    // Both are asked for before the loop runs, so they share one request, and equal pointers mean
    // one shared profile object.
    auto first = profiles.RequestUserProfileAsync();
    auto joined = profiles.RequestUserProfileAsync();
    ASSERT_TRUE(run->WaitFor(first));
    ASSERT_TRUE(run->WaitFor(joined));
    Secret(KeyStore().Read("UgmcAuthTokenKey").value_or(""));
    ASSERT_NE(first.GetResult(), nullptr);
    EXPECT_EQ(joined.GetResult(), first.GetResult());
    EXPECT_EQ(first.GetResult()->handle, "reader-" + std::to_string(run->Profile().Id()));
    EXPECT_EQ(backEnd.RequestsTo("GET", "/api/ql/userProfile").size(), 1u);

    // 10 seconds on, the kept profile still serves. The next step adds 21, and 31 seconds is past
    // the limit of 30.
    run->loop.Advance(10'000);
    auto cached = profiles.RequestUserProfileAsync();
    ASSERT_TRUE(run->WaitFor(cached));
    EXPECT_EQ(cached.GetResult(), first.GetResult());
    EXPECT_EQ(backEnd.RequestsTo("GET", "/api/ql/userProfile").size(), 1u);

    run->loop.Advance(21'000);
    // Age alone ends it: no new request has been made at this point.
    EXPECT_FALSE(profiles.HasActualInfo());
    auto reloaded = profiles.RequestUserProfileAsync();
    ASSERT_TRUE(run->WaitFor(reloaded));
    EXPECT_EQ(backEnd.RequestsTo("GET", "/api/ql/userProfile").size(), 2u);
    ASSERT_TRUE(profiles.HasActualInfo());

    // A page may have changed the profile: any web view close makes it stale.
    int invalidated = 0;
    Platform::Subscription counting = profiles.OnUserProfileInvalidated().Subscribe([&] { ++invalidated; });
    // The close event is raised directly, with no view open. The profile is kept and only loses
    // its standing as current, which is why Profile() is still not null.
    WebViews().OnWebViewClosed().Invoke(std::nullopt);
    EXPECT_FALSE(profiles.HasActualInfo());
    EXPECT_NE(profiles.Profile(), nullptr);
    EXPECT_EQ(invalidated, 1);
}

TEST_F(CommunityTest, APageAnswering503ClosesTheViewWithOneFailedRequestPopup)
{
    StartCommunity();
    if (!HasEngine())
        GTEST_SKIP() << "the stand-in answers every page with 200";
    backEnd.AddFault({{"root", "community"}, {"path", "/broken"}, {"status", 503}});
    // Open() gives true although the page fails: the opening ended, and the failure shows through
    // the closed view and the popup.
    ASSERT_TRUE(Open(Facade().OpenUrl("/broken", "home_screen", "deep_link")));
    ASSERT_TRUE(run->WaitUntil([&] { return !WebViews().IsWebViewOpen(); }));
    // The block ends once the view's slide-out is over, however slow the frames are.
    EXPECT_TRUE(run->WaitUntil([&] { return !run->Get<UiBlocker>().IsBlocked(); }));
    run->loop.RunFrames(3);
    EXPECT_EQ(FailedRequestPopups().size(), 1u);
}

// What the reader sees once a community page failed: the retry popup over the page's opener.
TEST_F(CommunityTest, TheFailedRequestPopupAfterAPageAnswered503)
{
    // A small phone keeps the picture small.
    Platform::Screen::SetSize(360, 640);
    StartCommunity();
    if (!HasEngine()) {
        // GTEST_SKIP leaves the test, so the size is put back first.
        Platform::Screen::Reset();
        GTEST_SKIP() << "the stand-in answers every page with 200";
    }
    auto renderer = Platform::SdlRenderer::Software(Platform::Screen::Width(), Platform::Screen::Height());
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    // Declared after the renderer it draws with, so it is destroyed before it.
    Platform::FramePresenter presenter(run->loop, *renderer, options);
    backEnd.AddFault({{"root", "community"}, {"path", "/broken"}, {"status", 503}});
    ASSERT_TRUE(Open(Facade().OpenUrl("/broken", "home_screen", "deep_link")));
    ASSERT_TRUE(run->WaitUntil([&] { return !WebViews().IsWebViewOpen() && FailedRequestPopups().size() == 1; }));
    ASSERT_TRUE(run->WaitUntil([&] { return !run->Get<UiBlocker>().IsBlocked(); }));
    // The home feed's covers behind it, drawn.
    const auto coversLoaded = [&] {
        // All scene roots are searched, because the covers belong to the feed behind the popup and
        // not to the popup itself.
        for (const auto& root : run->scene.Roots())
            for (auto* image : root->GetComponentsInChildren<UI::LoadableImage>())
                if (image->GetNode().ActiveInHierarchy() && !image->Url().empty() && !image->IsLoaded())
                    return false;
        return true;
    };
    ASSERT_TRUE(run->WaitUntil(coversLoaded));
    // The popup may start its fade-in late, and its button leaves the disabled tint after it.
    run->Settle();
    // Asked again, because the frames run by Settle() may have brought in images that the first
    // wait did not see.
    ASSERT_TRUE(run->WaitUntil(coversLoaded));
    run->loop.RunFrames(2);
    int w = 0;
    int h = 0;
    const std::vector<std::uint8_t> frame = presenter.Capture(w, h);
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    Platform::Testing::ExpectFrameMatchesReference(
        frame, w, h, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/CommunityFailedPagePicture_reference.png",
        "CommunityFailedPagePicture");
    Platform::Screen::Reset();
}

TEST_F(CommunityTest, OfflineAnOpenShowsTheNoConnectionPopupAndBlocksNothing)
{
    StartCommunity();
    // Dropping the answer at this path makes the connection check below fail, and
    // HasAnyConnection() then holds that result for the opening that follows.
    backEnd.AddFault({{"path", BarrierPath}, {"drop", true}});
    auto check = run->Get<InternetConnectionCheckManager>().CheckInternetConnection(false);
    ASSERT_TRUE(run->WaitFor(check));
    ASSERT_FALSE(run->Get<InternetConnectionCheckManager>().HasAnyConnection());
    backEnd.ClearRequests();
    Platform::Task<> open = Facade().OpenCommunityUrl("home_screen");
    // No frame has been run since the call, so the refusal happens within it, and the blocker and
    // the view can be read at once.
    EXPECT_TRUE(open.IsCompleted());
    EXPECT_FALSE(run->Get<UiBlocker>().IsBlocked());
    EXPECT_FALSE(WebViews().IsWebViewOpen());
    auto* popup = dynamic_cast<UniversalPopup*>(Screens().GetTopScreen());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->BodyKey(), "no_connection_popup");
}

TEST_F(CommunityTest, PageIntentsCloseOpenATitleGoHomeSignInAndOnlyReportAnUnknownAction)
{
    StartCommunity();
    // A tap needs both the view's screen and a blocker that is down. The ASSERTs leave only this
    // lambda, not the test.
    auto openHome = [&] {
        ASSERT_TRUE(Open(Facade().OpenCommunityUrl("home_screen")));
        ASSERT_TRUE(run->WaitUntil([&] { return WebViews().FakeScreen() != nullptr; }));
        ASSERT_TRUE(run->WaitUntil([&] { return !run->Get<UiBlocker>().IsBlocked(); }));
    };
    // Reads the whole analytics file each time, so the list grows over the test and the checks
    // below compare it with all actions so far.
    auto actions = [&] {
        std::vector<std::string> names;
        for (const json& event : EventLines(run->FlushedAnalyticsFile()))
            if (event["name"] == "webview_action_recieved")
                names.push_back(event["params"]["webview_action"]);
        return names;
    };

    openHome();
    // Carries version=1. The page closes but no event is written, so this step is missing from the
    // final list as well.
    TapPageIntent("intent-close-v1");
    ASSERT_TRUE(run->WaitUntil([&] { return !WebViews().IsWebViewOpen(); }));
    EXPECT_TRUE(actions().empty()) << "a newer page's intent closes without an event";

    openHome();
    TapPageIntent("intent-unknown");
    ASSERT_TRUE(run->WaitUntil([&] { return actions().size() == 1; }));
    EXPECT_EQ(actions(), (std::vector<std::string>{"dance"}));
    EXPECT_TRUE(WebViews().IsWebViewOpen());
    const json reported = EventLines(run->FlushedAnalyticsFile()).back();
    // rfind with position 0 can match only at the very start, so this checks that the address
    // begins with the community root.
    EXPECT_EQ(reported["params"]["webview_url"].get<std::string>().rfind(backEnd.CommunityRoot(), 0), 0u);

    // The title's series page comes above the page, which stays below it.
    TapPageIntent("intent-open");
    ASSERT_TRUE(run->WaitUntil([&] { return Screens().HasScreen<Series::ComicPageBase>(); }));
    EXPECT_EQ(Screens().FindScreen<Series::ComicPageBase>(), Screens().GetTopScreen());
    EXPECT_TRUE(WebViews().IsWebViewOpen());

    // Home leaves the main screen alone, from the page hidden under the series page.
    TapPageIntent("intent-home");
    ASSERT_TRUE(run->WaitUntil([&] { return !WebViews().IsWebViewOpen(); }));
    ASSERT_TRUE(run->WaitUntil([&] { return dynamic_cast<IMainScreen*>(Screens().GetTopScreen()) != nullptr; }));
    EXPECT_FALSE(Screens().HasScreen<Series::ComicPageBase>());

    openHome();
    TapPageIntent("intent-close");
    ASSERT_TRUE(run->WaitUntil([&] { return !WebViews().IsWebViewOpen(); }));

    openHome();
    TapPageIntent("intent-login");
    ASSERT_TRUE(run->WaitUntil([&] { return !WebViews().IsWebViewOpen(); }));
    // Frames for the profile screen to come up after the view has closed; it is checked only where
    // its template is registered.
    run->loop.RunFrames(3);
    if (Platform::TemplateRegistry::Shared().Contains("Screens/ProfileScreen")) {
        ASSERT_NE(Screens().GetTopScreen(), nullptr);
        EXPECT_EQ(Screens().GetTopScreen()->TypeName(), "ProfileScreen");
    }
    // Five names for six taps, in the order of the taps: the versioned close left no event.
    EXPECT_EQ(actions(), (std::vector<std::string>{"dance", "open_content", "home", "close", "login"}));
}

TEST_F(CommunityTest, TwoQuickChatDownloadsSendOneRequestTheTranscriptIsSharedAndAFailureShowsTheAlert)
{
    StartCommunity();
    ASSERT_TRUE(Open(Facade().OpenCommunityUrl("home_screen")));
    ASSERT_TRUE(run->WaitUntil([&] { return WebViews().FakeScreen() != nullptr; }));
    auto download = [&] { TapPageIntent("intent-download"); };
    auto& sheet = run->Project().Resolve<Platform::Sdk::LocalShareSheet>();
    // Flushes first, then reads the file from the start, one JSON object to a line, so the count
    // covers all shares so far. Empty lines are skipped because parse would throw on them.
    auto shares = [&] {
        sheet.Flush();
        std::vector<json> lines;
        std::ifstream in(sheet.FilePath());
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                lines.push_back(json::parse(line));
        return lines;
    };
    const std::string exportPath = "/api/ql/chat/exportChatToTxt";
    backEnd.ClearRequests();
    // The second tap follows without waiting for the first download to end.
    download();
    download();
    ASSERT_TRUE(run->WaitUntil([&] { return shares().size() == 1; }));
    Secret(KeyStore().Read("UgmcAuthTokenKey").value_or(""));
    const json exports = backEnd.RequestsTo("GET", exportPath);
    ASSERT_EQ(exports.size(), 1u) << "the second waited for the first";
    EXPECT_EQ(exports[0]["query"], "chatId=chat-1");
    EXPECT_EQ(Header(exports[0], "accessToken"), KeyStore().Read("UgmcAuthTokenKey").value_or("?"));
    const json share = shares()[0];
    // A missing text and an empty one both pass. The contains() test has to come first: reading a
    // missing key of a const JSON object with [] is not allowed.
    EXPECT_FALSE(share.contains("text") && !share["text"].get<std::string>().empty()) << "a file alone";
    ASSERT_EQ(share["attachments"].size(), 1u);
    EXPECT_EQ(share["attachments"][0]["name"], "chat-1.txt");
    EXPECT_EQ(share["attachments"][0]["type"], "text/plain");

    // Applies once, so the download after the failed one is answered normally.
    backEnd.AddFault({{"root", "community"}, {"path", exportPath}, {"status", 500}, {"times", 1}});
    auto& alerts = run->Get<Platform::LocalNativeAlerts>();
    const std::size_t alertsBefore = alerts.Log().size();
    download();
    ASSERT_TRUE(run->WaitUntil([&] { return alerts.Log().size() == alertsBefore + 1; }));
    EXPECT_EQ(log.EntriesWith("Chat history download failed, message = HTTP Error: 500").size(), 1u);
    // A failed download has to release the guard against double taps; a second share proves that
    // it did.
    download();
    ASSERT_TRUE(run->WaitUntil([&] { return shares().size() == 2; })) << "the guard was freed";
}

} // namespace
} // namespace Orvane::E2e
