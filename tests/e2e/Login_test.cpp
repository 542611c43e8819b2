#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/device/PreferenceStore.h"
#include "platform/device/ProtectedKeyStore.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/sdk/LocalFacebookLogin.h"
#include "platform/sdk/LocalGoogleSignIn.h"
#include "platform/sdk/LocalNativeAlerts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/webview/IWebView.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/community/AllBotsScreen.h"
#include "src/community/CreateBotButton.h"
#include "src/community/UgmcProfileService.h"
#include "src/community/WebViewService.h"
#include "src/community/login/LoggedInLabel.h"
#include "src/community/login/LoginController.h"
#include "src/community/login/LoginMethodsPopup.h"
#include "src/community/login/LoginTemplates.h"
#include "src/community/login/ProfileMenuButton.h"
#include "src/community/login/SignInButtons.h"
#include "src/community/profile/ProfileScreen.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UILayers.h"
#include "src/screens/UiBlocker.h"
#include "src/screens/UniversalPopup.h"
#include "src/ui/ImageVariantsResolver.h"
#include "src/ui/LoadableImage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

using Login::LoginMethod;
using nlohmann::json;
using Platform::Sdk::LocalSignInAnswer;

// Signing in, out and deleting the account through the app's login controller, its popups and
// the sign-in stand-ins, against the development back end. Page contents need the browser
// engine (the Xvfb run); without it those checks are skipped.
class LoginTest : public E2eTest {
protected:
    AppStart& StartLogin(Platform::Sdk::LocalSignInOptions google = {}, Platform::Sdk::LocalSignInOptions facebook = {})
    {
        Startup::AppEnvironment environment =
            AppStart::Environment(dataDir.Path(), backEnd.Root(), backEnd.CommunityRoot());
        environment.googleSignIn = std::move(google);
        environment.facebookLogin = std::move(facebook);
        AppStart& app = Start(environment);
        EXPECT_TRUE(app.FinishStart());
        EXPECT_NE(app.Managers(), nullptr);
        if (auto token = app.Auth().Token())
            Secret(*token);
        Secret(Google().UserToken());
        Secret(Facebook().UserToken());
        return app;
    }

    Login::LoginController& Controller() { return run->Managers()->Resolve<Login::LoginController>(); }
    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    Platform::Sdk::LocalGoogleSignIn& Google() { return run->Project().Resolve<Platform::Sdk::LocalGoogleSignIn>(); }
    Platform::Sdk::LocalFacebookLogin& Facebook()
    {
        return run->Project().Resolve<Platform::Sdk::LocalFacebookLogin>();
    }
    Platform::ProtectedKeyStore& KeyStore() { return run->Get<Platform::ProtectedKeyStore>(); }
    bool HasEngine() { return !run->Project().Resolve<Platform::IWebViewFactory>().IsFake(); }
    // Null when no screen is open and also when the top screen is of another kind, so a null
    // result serves as the check that no popup was shown.
    UniversalPopup* TopPopup() { return dynamic_cast<UniversalPopup*>(Screens().GetTopScreen()); }

    // Waits until the running operation has ended and registers what it handed out.
    bool WaitIdle()
    {
        // The wait ends when the controller stops processing. Tokens are registered whether or not
        // the wait succeeded, so a run that timed out still has its tokens covered.
        const bool idle = run->WaitUntil([&] { return !Controller().IsProcessing(); });
        RegisterTokens();
        return idle;
    }
    // Collects tokens from the auth service, the key store and the web view's redirect requests. A
    // missing one is passed on as an empty string. Calling it again is harmless to the tests'
    // checks and needed whenever a page or profile request may have followed the login.
    void RegisterTokens()
    {
        Secret(run->Auth().BackendToken().value_or(""));
        Secret(run->Auth().GhostToken().value_or(""));
        Secret(KeyStore().Read("UgmcAuthTokenKey").value_or(""));
        for (const json& request : backEnd.RequestsTo("GET", "/ugmc/redirect")) {
            const std::string query = request["query"].get<std::string>();
            const std::size_t at = query.find("token=");
            // Cuts the value out between "token=" and the next '&'. For "a=1&token=xyz&b=2", at is
            // 4 and the '&' is at 13, so 13 - 4 - 6 = 3 characters are taken from position 10:
            // "xyz". When the token comes last, find gives npos, the length stays huge and substr
            // stops at the end of the string.
            if (at != std::string::npos)
                Secret(query.substr(at + 6, query.find('&', at) - at - 6));
        }
    }

    // The popup's provider button, found through the sign-in buttons it holds.
    Platform::Button* ProviderButton(const char* name)
    {
        // Null both when the methods popup isn't open and when it has no button on a node of that
        // name. Callers therefore wait for the popup first.
        auto* popup = Screens().FindScreen<Login::LoginMethodsPopup>();
        if (popup == nullptr)
            return nullptr;
        for (Platform::Button* button : popup->GetNode().GetComponentsInChildren<Platform::Button>(true))
            if (button->GetNode().Name() == name)
                return button;
        return nullptr;
    }
    // The sign-in prompt's proceed, then the provider in the methods popup.
    void ProceedAndChoose(const char* provider)
    {
        UniversalPopup* prompt = TopPopup();
        ASSERT_NE(prompt, nullptr);
        prompt->PressButton(0);
        ASSERT_TRUE(run->WaitUntil([&] { return Screens().HasScreen<Login::LoginMethodsPopup>(); }));
        run->loop.RunFrames(2);
        Platform::Button* button = ProviderButton(provider);
        ASSERT_NE(button, nullptr);
        button->onClick.Invoke();
    }
    void LogInWith(LoginMethod method)
    {
        // The screen id given here comes back as screen_id in the login_result event. The last
        // argument is null, so these logins name no page to go to afterwards.
        Controller().LogIn(method, "profile_screen", "open_ugmc_profile_button ", nullptr);
        ASSERT_TRUE(WaitIdle());
    }

    // The parameters of every delivered event of that name, in order.
    std::vector<json> Events(const std::string& name)
    {
        // The file is flushed and read anew on every call, and nothing removes earlier events. A
        // test that logs out twice or fails four times has to expect the running total, not the
        // count of its last step.
        std::vector<json> found;
        for (const json& event : EventLines(run->FlushedAnalyticsFile()))
            if (event["name"] == name)
                found.push_back(event["params"]);
        return found;
    }
    // The failure popup on top once the operation has ended: its header and analytics id.
    std::pair<std::string, std::string> FailPopup()
    {
        UniversalPopup* popup = TopPopup();
        // The empty pair matches none of the expected headers, so a popup that failed to appear
        // shows up as a failed comparison instead of a null access.
        if (popup == nullptr)
            return {};
        return {popup->HeaderKey(), popup->AnalyticsScreenId()};
    }
    void ClosePopups()
    {
        Screens().CloseTopPopups();
        // Time and two frames pass after the close request, so that the next step starts with the
        // old popup gone and TopPopup() can't return it.
        run->loop.Advance(1000);
        run->loop.RunFrames(2);
    }

    // A component template of the login set, made under the screens layer of the running app.
    template <class T>
    T& Place(std::string_view path)
    {
        Platform::Node& layer = run->Get<UILayers>().Screens();
        // The pointer is dereferenced at once, so path must name a template that yields a T. The
        // managers are handed over because the login components work with the running app's
        // services.
        return *Platform::TemplateRegistry::Shared().Instantiate<T>(path, &layer, true, run->Managers());
    }
};

TEST_F(LoginTest, AGhostCreatingABotSignsInWithGoogleAndLandsOnBotCreation)
{
    StartLogin();
    // Both values are read before the login, which replaces the token. They are needed later to
    // show that the login request was sent as this ghost and that the account kept its id.
    const std::string ghostToken = *run->Auth().Token();
    const int ghostId = run->Profile().Id();
    // The callback writes here by reference. Being declared before the subscription, the vector is
    // destroyed after it.
    std::vector<bool> statuses;
    Platform::Subscription listening =
        Controller().OnLoginStatusChanged().Subscribe([&](bool loggedIn) { statuses.push_back(loggedIn); });

    auto* allBots = Screens().CreateScreen<AllBotsScreen>();
    ASSERT_NE(allBots, nullptr);
    run->loop.RunFrames(2);
    auto createButtons = allBots->GetNode().GetComponentsInChildren<Ugmc::CreateBotButton>();
    ASSERT_EQ(createButtons.size(), 1u);
    createButtons[0]->OnClick();
    UniversalPopup* prompt = TopPopup();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->AnalyticsScreenId(), "sign_in_popup");
    EXPECT_EQ(prompt->HeaderKey(), "sign_in_btn");
    EXPECT_EQ(prompt->BodyKey(), "sign_in_desc");
    ASSERT_EQ(prompt->Buttons().size(), 1u);
    EXPECT_EQ(prompt->Buttons()[0].localizationKey, "proceed_btn");

    prompt->PressButton(0);
    ASSERT_TRUE(run->WaitUntil([&] { return Screens().HasScreen<Login::LoginMethodsPopup>(); }));
    run->loop.RunFrames(2);
    auto* methods = Screens().FindScreen<Login::LoginMethodsPopup>();
    EXPECT_EQ(methods->AnalyticsScreenId(), "login_methods_popup");
    std::vector<std::string> shown;
    // The Google button's parent holds the provider entries. Walking its children and keeping the
    // active ones checks the visible providers and their order, while hidden entries are ignored.
    Platform::Node* list = ProviderButton("Google")->GetNode().Parent();
    for (std::size_t i = 0; i < list->ChildCount(); ++i)
        if (list->GetChild(i)->ActiveSelf())
            shown.push_back(list->GetChild(i)->Name());
    EXPECT_EQ(shown, (std::vector<std::string>{"Google", "Facebook"}));

    // Drops the requests of the start-up, so that the counts below cover the login alone.
    backEnd.ClearRequests();
    ProviderButton("Google")->onClick.Invoke();
    ASSERT_TRUE(WaitIdle());
    // WaitIdle watches the controller and not the blocker, so the blocker's release is waited for
    // separately. Tokens are then registered again, because the web view's redirect can reach the
    // back end after the controller has become idle.
    ASSERT_TRUE(run->WaitUntil([&] { return !run->Get<UiBlocker>().IsBlocked(); }));
    RegisterTokens();

    const json logins = backEnd.RequestsTo("POST", "/api/v2/account/mobile/login/google");
    ASSERT_EQ(logins.size(), 1u);
    // The login is authorised with the ghost's token, which tells the back end whom to link the
    // Google user to. That is why the linked user id checked below equals the ghost's id.
    EXPECT_EQ(Header(logins[0], "Authorization"), "Bearer " + ghostToken);
    EXPECT_EQ(logins[0]["query"], "idToken=" + Google().UserToken());
    EXPECT_EQ(KeyStore().Read("AuthServiceLinkedTokenKey"), run->Auth().BackendToken());
    ASSERT_TRUE(run->Auth().BackendToken().has_value());
    EXPECT_EQ(KeyStore().Read("AuthServiceLinkedUserId"), std::to_string(ghostId)) << "the ghost became the account";
    EXPECT_EQ(run->Auth().CurrentLoginMethod(), LoginMethod::Google);
    EXPECT_FALSE(run->Profile().IsGhost());
    EXPECT_TRUE(Controller().IsLoggedIn());
    // One notification in total: the vector would also show a repeated true or a false sent on the
    // way.
    EXPECT_EQ(statuses, std::vector<bool>{true});

    const std::vector<json> initiated = Events("login_initiated");
    ASSERT_EQ(initiated.size(), 1u);
    EXPECT_EQ(initiated[0]["screen_id"], "login_methods_popup");
    const std::vector<json> results = Events("login_result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["screen_id"], "login_methods_popup");
    EXPECT_EQ(results[0]["login_result"], "Success");

    EXPECT_TRUE(run->Managers()->Resolve<WebViewService>().IsWebViewOpen());
    if (HasEngine()) {
        const json redirects = backEnd.RequestsTo("GET", "/ugmc/redirect");
        ASSERT_EQ(redirects.size(), 1u);
        // The expected text is the percent-encoded return path: %2F is '/', %3F is '?' and %3D is
        // '=', giving /my-space/creations?create-bot=1. The path has to survive from the create
        // button through both popups to this request.
        EXPECT_NE(
            redirects[0]["query"].get<std::string>().find("redirect_uri=%2Fmy-space%2Fcreations%3Fcreate-bot%3D1"),
            std::string::npos)
            << redirects[0]["query"];
        const std::vector<json> opened = Events("webview_open_user_profile");
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0]["webview_url"], "/profile/me");
    }
}

TEST_F(LoginTest, TheRulesOfTheShippedRecordAskForSignInOnlyForBotsAndUnknownKindsAndNothingOnceSignedIn)
{
    StartLogin();
    Login::LoginController& login = Controller();
    EXPECT_FALSE(login.IsContentUnlockLoginNeed(Protocol::AccessType::Coins));
    EXPECT_FALSE(login.IsContentUnlockLoginNeed(Protocol::AccessType::DailyPass));
    EXPECT_FALSE(login.IsContentUnlockLoginNeed(Protocol::AccessType::AddPass));
    EXPECT_FALSE(login.IsCurrencySpendLoginNeed(Commerce::CurrencyType::Coins));
    EXPECT_FALSE(login.IsCurrencySpendLoginNeed(Commerce::CurrencyType::AdPass));
    EXPECT_FALSE(login.IsStorePurchaseLoginNeed());
    EXPECT_TRUE(login.IsBotCreateLoginRequired());
    // The cast numbers take the place of named kinds and turn the answer to true: a kind the rules
    // don't know asks for sign-in rather than passing as free.
    EXPECT_TRUE(login.IsContentUnlockLoginNeed(static_cast<Protocol::AccessType>(3)));
    EXPECT_TRUE(login.IsCurrencySpendLoginNeed(static_cast<Commerce::CurrencyType>(2)));

    LogInWith(LoginMethod::Google);
    ASSERT_TRUE(login.IsLoggedIn());
    // The same questions as before, put to the same controller. Being signed in overrides the
    // rules, so those that said true now say false.
    EXPECT_FALSE(login.IsBotCreateLoginRequired());
    EXPECT_FALSE(login.IsContentUnlockLoginNeed(static_cast<Protocol::AccessType>(3)));
    EXPECT_FALSE(login.IsCurrencySpendLoginNeed(static_cast<Commerce::CurrencyType>(2)));
    EXPECT_FALSE(login.IsStorePurchaseLoginNeed());
}

TEST_F(LoginTest, FacebookLinksThroughTheOAuthLoginAndACancelledLoginIsAClosedWindow)
{
    Platform::Sdk::LocalSignInOptions cancelled;
    cancelled.answer = LocalSignInAnswer::NoUser;
    StartLogin({}, cancelled);
    EXPECT_EQ(Facebook().Activations(), 1);
    int statusEvents = 0;
    Platform::Subscription listening = Controller().OnLoginStatusChanged().Subscribe([&](bool) { ++statusEvents; });
    LogInWith(LoginMethod::Facebook);
    EXPECT_EQ(Facebook().Logins(), std::vector<std::vector<std::string>>{{"public_profile"}});
    EXPECT_EQ(TopPopup(), nullptr);
    EXPECT_EQ(statusEvents, 0);
    EXPECT_TRUE(run->Profile().IsGhost());
    ASSERT_EQ(Events("login_result").size(), 1u);
    EXPECT_EQ(Events("login_result")[0]["login_result"], "WindowClosed");
    EXPECT_EQ(Events("login_result")[0]["screen_id"], "profile_screen");

    Facebook().Options().answer = LocalSignInAnswer::User;
    backEnd.ClearRequests();
    LogInWith(LoginMethod::Facebook);
    const json logins = backEnd.RequestsTo("POST", "/api/v2/account/mobile/login/oauth2/facebook");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0]["query"], "access_token=" + Facebook().UserToken());
    EXPECT_EQ(run->Auth().CurrentLoginMethod(), LoginMethod::Facebook);
    // Still one in total, as the cancelled login added none.
    EXPECT_EQ(statusEvents, 1);
}

TEST_F(LoginTest, LoggingOutMakesANewGhostOnceThenTheSameUserReturnsToItsAccountAndBackToThatGhost)
{
    StartLogin();
    auto& button = Place<Login::ProfileMenuButton>(Login::ProfileMenuButton::TemplatePath);
    Platform::Node* icon = button.GetNode().Find("Icon");
    ASSERT_NE(icon, nullptr);
    // The icon stands for the signed-out state: it is shown for a ghost, hidden after the login
    // and shown again after the logout.
    EXPECT_TRUE(icon->ActiveSelf());
    std::vector<bool> statuses;
    Platform::Subscription listening =
        Controller().OnLoginStatusChanged().Subscribe([&](bool loggedIn) { statuses.push_back(loggedIn); });

    LogInWith(LoginMethod::Google);
    const int accountId = run->Profile().Id();
    EXPECT_FALSE(icon->ActiveSelf());

    backEnd.ClearRequests();
    Controller().LogOut();
    ASSERT_TRUE(WaitIdle());
    // The first login turned the starting ghost into the account, so no ghost is left to go back
    // to and the logout has to request a new one.
    EXPECT_EQ(backEnd.RequestsTo("POST", "/api/v2/account/mobile/create-ghost").size(), 1u);
    EXPECT_FALSE(Controller().IsLoggedIn());
    EXPECT_TRUE(run->Profile().IsGhost());
    const int ghostId = run->Profile().Id();
    EXPECT_NE(ghostId, accountId);
    EXPECT_EQ(Events("user_logout").size(), 1u);
    EXPECT_EQ(Events("ghost_user_created").size(), 2u) << "the first start's and the logout's";
    EXPECT_EQ(statuses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(icon->ActiveSelf());
    EXPECT_EQ(Google().SignOuts(), 1);

    LogInWith(LoginMethod::Google);
    // This login leads to an account that already exists, so the ghost made by the logout isn't
    // absorbed into it and remains available.
    EXPECT_EQ(run->Profile().Id(), accountId) << "the same local user, the same account";
    backEnd.ClearRequests();
    Controller().LogOut();
    ASSERT_TRUE(WaitIdle());
    // The second logout returns to that remaining ghost without a request, which is why its id
    // equals ghostId.
    EXPECT_TRUE(backEnd.RequestsTo("POST", "/api/v2/account/mobile/create-ghost").empty());
    EXPECT_EQ(run->Profile().Id(), ghostId);
    EXPECT_TRUE(run->Profile().IsGhost());
    EXPECT_EQ(statuses, (std::vector<bool>{true, false, true, false}));
}

TEST_F(LoginTest, WhileOneOperationRunsAnotherLoginLogoutOrDeletionDoesNothingAndSendsNothing)
{
    Platform::Sdk::LocalSignInOptions asking;
    // With the dialog the login stays open until a button is pressed, which gives the test a
    // stretch of time in which an operation is certainly running.
    asking.askInDialog = true;
    StartLogin(asking);
    Controller().LogIn(LoginMethod::Google, "profile_screen", "open_ugmc_profile_button ", nullptr);
    // The other calls must come after the dialog is up. Made earlier, they would not prove that a
    // login waiting for its provider blocks them.
    ASSERT_TRUE(run->WaitUntil([&] { return run->Get<Platform::LocalNativeAlerts>().OpenDialog() != nullptr; }));
    backEnd.ClearRequests();
    Controller().LogIn(LoginMethod::Facebook, "profile_screen", "open_ugmc_profile_button ", nullptr);
    Controller().LogOut();
    Controller().DeleteAccount();
    EXPECT_TRUE(Controller().IsProcessing());
    // The blocker is asked about this controller as the holder, so a block by something else would
    // not pass here. The same question at the end shows that the controller let go.
    EXPECT_TRUE(run->Get<UiBlocker>().IsBlockedBy(&Controller()));
    ASSERT_TRUE(run->Get<Platform::LocalNativeAlerts>().Press("Continue"));
    ASSERT_TRUE(WaitIdle());
    Barrier();
    // The one event belongs to the Google login. The refused Facebook login must stop before it
    // reports itself as initiated, and the logout and deletion likewise.
    EXPECT_EQ(Events("login_initiated").size(), 1u);
    EXPECT_TRUE(Events("user_logout").empty());
    EXPECT_TRUE(Events("account_delete_initiated").empty());
    EXPECT_TRUE(Facebook().Logins().empty());
    EXPECT_TRUE(backEnd.RequestsTo("POST", "/api/v1/account/self-destroy").empty());
    EXPECT_TRUE(backEnd.RequestsTo("POST", "/api/v2/account/mobile/create-ghost").empty());
    EXPECT_EQ(backEnd.RequestsTo("POST", "/api/v2/account/mobile/login/google").size(), 1u);
    EXPECT_FALSE(run->Get<UiBlocker>().IsBlockedBy(&Controller()));
}

TEST_F(LoginTest, ADeletionRefusedWith409WarnsOfTheSubscriptionAndADoneOneQuitsOnOk)
{
    StartLogin();
    LogInWith(LoginMethod::Google);
    // The fault applies to one request, so the first deletion is refused and the second one
    // further down goes through without further setup.
    backEnd.AddFault({{"path", "/api/v1/account/self-destroy"}, {"status", 409}, {"times", 1}});
    Controller().DeleteAccount();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(FailPopup(), (std::pair<std::string, std::string>{"cant_delete_subsc_title",
                                                                "account_delete_warning_subscription_active_popup"}));
    EXPECT_EQ(TopPopup()->Buttons()[0].localizationKey, "got_it_btn");
    EXPECT_TRUE(Controller().IsLoggedIn());
    EXPECT_FALSE(ServerAccount()["is_ghost"].get<bool>()) << "the account stays";
    // The warning has to be gone before the second deletion, or TopPopup() could return it in
    // place of the success popup.
    ClosePopups();

    backEnd.ClearRequests();
    Controller().DeleteAccount();
    ASSERT_TRUE(WaitIdle());
    // Two events but one request: the events of both attempts are still in the file, while the
    // first attempt's request was cleared.
    EXPECT_EQ(Events("account_delete_initiated").size(), 2u);
    EXPECT_EQ(backEnd.RequestsTo("POST", "/api/v1/account/self-destroy").size(), 1u);
    UniversalPopup* done = TopPopup();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->HeaderKey(), "delete_account_done_title");
    EXPECT_EQ(done->AnalyticsScreenId(), "account_delete_success_popup");
    ASSERT_EQ(done->Buttons().size(), 1u);
    EXPECT_EQ(done->Buttons()[0].localizationKey, "ok_btn");
    // The credentials are dropped as soon as the deletion succeeds, before the player answers.
    // Quitting, in contrast, waits for the OK button, so the request to quit is checked on both
    // sides of the press.
    EXPECT_FALSE(run->Auth().Token().has_value());
    EXPECT_FALSE(run->loop.IsQuitRequested());
    done->PressButton(0);
    EXPECT_TRUE(run->loop.IsQuitRequested());
}

// A refused or failed login leaves a ghost and shows the popup of its cause.
TEST_F(LoginTest, FailedLoginsShowThePopupOfTheirCauseAndLeaveAGhost)
{
    StartLogin();
    struct Case {
        const char* name;
        // A null fault leaves the back end working, so the failure comes from the provider's
        // answer alone.
        json fault;
        LocalSignInAnswer answer;
        const char* header;
        const char* screenId;
    };
    const std::string path = "/api/v2/account/mobile/login/google";
    // The 409 and the dropped connection end in the same general popup. The 503 has a header and
    // screen id of its own, and a provider error differs from the general popup in its header
    // only.
    const std::vector<Case> cases = {
        {"409", {{"path", path}, {"status", 409}, {"times", 1}}, LocalSignInAnswer::User, "oops_popup", "error_popup"},
        {"503",
         {{"path", path}, {"status", 503}, {"times", 1}},
         LocalSignInAnswer::User,
         "server_unavailable_title",
         "service_unavailable_popup"},
        {"dropped",
         {{"path", path}, {"drop", true}, {"times", 1}},
         LocalSignInAnswer::User,
         "oops_popup",
         "error_popup"},
        {"provider error", nullptr, LocalSignInAnswer::Error, "signin_error_title", "error_popup"},
    };
    // Counts the failures so far, because results and log entries of earlier cases remain: the
    // first case expects 1 entry, the fourth expects 4.
    std::size_t failures = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.fault.is_null())
            backEnd.AddFault(c.fault);
        Google().Options().answer = c.answer;
        LogInWith(LoginMethod::Google);
        EXPECT_EQ(FailPopup(), (std::pair<std::string, std::string>{c.header, c.screenId}));
        EXPECT_FALSE(Controller().IsLoggedIn());
        EXPECT_TRUE(run->Profile().IsGhost());
        const std::vector<json> results = Events("login_result");
        ASSERT_EQ(results.size(), ++failures);
        EXPECT_EQ(results.back()["login_result"], "Error");
        EXPECT_EQ(log.EntriesWith("Handled exception while logging into Google: ").size(), failures);
        // Without this the next case could read the popup of the one before, and the 409 and
        // dropped cases could not be told apart from a leftover.
        ClosePopups();
    }
}

// Refused with 409, as a deletion can be: outside a deletion it is no subscription warning.
TEST_F(LoginTest, ALogoutWhoseGhostRequestFailsKeepsTheLoginAndSendsNoEvent)
{
    StartLogin();
    LogInWith(LoginMethod::Google);
    int statusEvents = 0;
    // Subscribed after the login, so the login's own notification isn't counted and zero means
    // that the logout sent nothing.
    Platform::Subscription listening = Controller().OnLoginStatusChanged().Subscribe([&](bool) { ++statusEvents; });
    // The starting ghost already exists by now, so the fault meets the request that the logout
    // makes for a new one. The logout must have that ghost before it gives up the account, which
    // is why a failure here leaves the login in place.
    backEnd.AddFault({{"path", "/api/v2/account/mobile/create-ghost"}, {"status", 409}, {"times", 1}});
    Controller().LogOut();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(FailPopup().first, "oops_popup");
    EXPECT_TRUE(Controller().IsLoggedIn());
    EXPECT_EQ(statusEvents, 0);
    EXPECT_EQ(log.EntriesWith("Error while logout: ").size(), 1u);
}

TEST_F(LoginTest, WithoutTheGoogleSdkSetUpALogoutFailsAndKeepsTheLinkedCredentials)
{
    Platform::Sdk::LocalSignInOptions broken;
    broken.answer = LocalSignInAnswer::SetUpFailed;
    StartLogin(broken);
    // Linked elsewhere before: the provider's token reaches the back end without the SDK.
    const std::string providerToken = "google-user-login-4242";
    Secret(providerToken);
    auto link = run->Auth().LinkAccountAsync(LoginMethod::Google, providerToken);
    ASSERT_TRUE(run->WaitFor(link));
    ASSERT_TRUE(link.IsCompletedSuccessfully());
    RegisterTokens();
    // Kept for comparison after the failed logout, which must leave exactly this token in place.
    const std::optional<std::string> linked = run->Auth().BackendToken();

    Controller().LogOut();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(log.EntriesWith("Error while logout: Google login service isn't initialized").size(), 1u);
    EXPECT_EQ(FailPopup(), (std::pair<std::string, std::string>{"oops_popup", "error_popup"}));
    EXPECT_EQ(run->Auth().BackendToken(), linked);
    EXPECT_EQ(run->Auth().CurrentLoginMethod(), LoginMethod::Google);
    ClosePopups();

    // A login asked for all the same fails at once, through the general popup.
    run->Auth().DeleteLocalUserCredentials();
    // The controller's logout can't succeed here, so its steps are done by hand: the credentials
    // are already deleted, then a ghost is requested, awaited and applied. The login below thus
    // starts from a ghost again.
    auto ghost = run->Auth().SendCreateGhostRequest();
    ASSERT_TRUE(run->WaitFor(ghost));
    run->Auth().ApplyCreateGhostResponse(*ghost.GetResult());
    RegisterTokens();
    LogInWith(LoginMethod::Google);
    // Zero sign-ins show that the login failed before the provider was asked for a user.
    EXPECT_EQ(Google().SignIns(), 0);
    EXPECT_EQ(FailPopup().first, "oops_popup");
}

TEST_F(LoginTest, TheProfileButtonShowsTheCommunityAvatarOrItsPlaceholderAndTheLabelTheProvider)
{
    StartLogin();
    auto& button = Place<Login::ProfileMenuButton>(Login::ProfileMenuButton::TemplatePath);
    auto& label = Place<LoggedInLabel>(Login::LoginTemplates::LoggedInLabelPath);
    Platform::Node* labelRoot = label.GetNode().Find("Label");
    Platform::Node* avatars = button.GetNode().Find("AvatarContainer");
    ASSERT_NE(labelRoot, nullptr);
    ASSERT_NE(avatars, nullptr);
    EXPECT_FALSE(labelRoot->ActiveSelf()) << "a ghost";
    EXPECT_FALSE(avatars->ActiveSelf());

    LogInWith(LoginMethod::Google);
    auto& profiles = run->Managers()->Resolve<Ugmc::UgmcProfileService>();
    // The community profile is loaded separately from the login and may still be missing when the
    // controller is idle, so the avatar checks wait for it.
    ASSERT_TRUE(run->WaitUntil([&] { return profiles.Profile() != nullptr; }));
    RegisterTokens();
    EXPECT_TRUE(avatars->ActiveSelf());
    const std::string iconUrl = profiles.Profile()->iconUrl;
    ASSERT_FALSE(iconUrl.empty());
    auto* avatar = avatars->GetComponentInChildren<UI::LoadableImage>(true);
    ASSERT_NE(avatar, nullptr);
    ASSERT_TRUE(run->WaitUntil([&] { return avatar->IsLoaded(); }));
    // The button doesn't load the profile's address as it stands but the variant chosen for a size
    // of 128, which for this picture is the file ending in _XXS.webp.
    EXPECT_EQ(avatar->Url(), ImageVariants::ImageVariantsResolver::GetBestSizeVariant(iconUrl, 128));
    EXPECT_NE(avatar->Url().find("_XXS.webp"), std::string::npos) << avatar->Url();
    EXPECT_FALSE(avatars->Find("NoAvatar")->ActiveSelf());

    EXPECT_TRUE(labelRoot->ActiveSelf());
    auto* text = labelRoot->GetComponent<Platform::Text>();
    // The whole string is compared, markup included: the alpha tags dim the words around the
    // provider, and the sprite tag puts its icon before the name.
    EXPECT_EQ(text->GetText(), "<alpha=#99>Signed in with  <alpha=#FF><sprite name=\"IconGoogle\">Google<alpha=#99>");

    // A Facebook account has no picture: the placeholder.
    Controller().LogOut();
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(avatars->ActiveSelf());
    EXPECT_FALSE(labelRoot->ActiveSelf());
    EXPECT_EQ(profiles.Profile(), nullptr) << "the signed-out account's profile went with it";
    EXPECT_FALSE(profiles.HasActualInfo());
    LogInWith(LoginMethod::Facebook);
    // Closing the profile page makes the cached profile stale, so the new account's is loaded.
    run->Managers()->Resolve<WebViewService>().CloseWebView();
    // The order of the conditions matters: Profile() is null after the logout, and HasActualInfo()
    // is tested first so that the pointer is read once a current profile is there. The empty
    // picture address then tells the Facebook account's profile from the Google one's.
    ASSERT_TRUE(run->WaitUntil([&] { return profiles.HasActualInfo() && profiles.Profile()->iconUrl.empty(); }));
    RegisterTokens();
    EXPECT_TRUE(avatars->Find("NoAvatar")->ActiveSelf());
    // The same avatar object as before, since the button was kept through the logout and the
    // second login. It has to hide the picture of the previous account.
    EXPECT_FALSE(avatar->GetNode().ActiveSelf());
    EXPECT_NE(text->GetText().find("IconFacebook\">Facebook"), std::string::npos) << text->GetText();

    // A tap opens the profile screen.
    button.OnClick();
    EXPECT_NE(Screens().FindScreen<ProfileScreen>(), nullptr);
    EXPECT_TRUE(log.EntriesWith("no template at Screens/ProfileScreen").empty());
}

// What a reader sees on the way in: the prompt, the providers, the stand-in's account choice, the
// profile button before and after, and the label. Drawn over an empty stack so that only the
// login pieces are in the picture.
TEST_F(LoginTest, ThePicturesOfSigningIn)
{
    // A small phone keeps the pictures small.
    Platform::Screen::SetSize(360, 640);
    Platform::Sdk::LocalSignInOptions asking;
    asking.askInDialog = true;
    StartLogin(asking);
    if (HasEngine()) {
        // The screen size is shared by the whole process and GTEST_SKIP leaves the test at once,
        // so the size is put back first.
        Platform::Screen::Reset();
        GTEST_SKIP() << "the headless run draws these";
    }
    auto renderer = Platform::SdlRenderer::Software(Platform::Screen::Width(), Platform::Screen::Height());
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    // The presenter draws into this software renderer at the small size set above, so the pictures
    // don't depend on a real display.
    Platform::FramePresenter presenter(run->loop, *renderer, options);
    // A plain page in place of the main screen, which is not the login's.
    Screens().Screens().front()->GetNode().SetActive(false);
    Platform::Node& backdrop = run->Get<UILayers>().Screens().CreateChild("Backdrop");
    backdrop.Transform().FillParent();
    backdrop.AddComponent<Platform::Image>().SetColor(Platform::Color(0.93f, 0.93f, 0.95f, 1.0f));
    // As first sibling the backdrop lies behind the popups and components placed in the same layer
    // later.
    backdrop.SetAsFirstSibling();
    auto expectPicture = [&](const std::string& name) {
        // Fades in, then the buttons' change from their disabled look.
        run->loop.Advance(1000);
        run->loop.Advance(1000);
        run->loop.RunFrames(2);
        int w = 0;
        int h = 0;
        const std::vector<std::uint8_t> frame = presenter.Capture(w, h);
        // Four bytes for each pixel: a frame of 360 by 640 has 921600. The check comes before the
        // comparison, which relies on the buffer matching w and h.
        ASSERT_EQ(frame.size(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        Platform::Testing::ExpectFrameMatchesReference(
            frame, w, h, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/" + name + "_reference.png", name);
    };
    // The profile button alone, large in the middle.
    auto placeButton = [&]() -> Login::ProfileMenuButton& {
        auto& button = Place<Login::ProfileMenuButton>(Login::ProfileMenuButton::TemplatePath);
        button.GetNode().Transform().SetSizeDelta({432, 432});
        return button;
    };

    // A pointer rather than a reference, as it is set to a second button after the login.
    Login::ProfileMenuButton* button = &placeButton();
    expectPicture("LoginProfileButtonIconPicture");
    // Destroyed so that it doesn't appear in the pictures of the popups.
    button->GetNode().Destroy();

    // Opens the prompt through the controller, without the bots screen behind it, and with the
    // return path that the create button's flow ends on.
    Controller().ShowLogInPopup(nullptr, "create_bot_button", "/my-space/creations?create-bot=1");
    expectPicture("LoginSignInPromptPicture");
    TopPopup()->PressButton(0);
    ASSERT_TRUE(run->WaitUntil([&] { return Screens().HasScreen<Login::LoginMethodsPopup>(); }));
    expectPicture("LoginMethodsPopupPicture");
    ProviderButton("Google")->onClick.Invoke();
    auto& dialogs = run->Get<Platform::LocalNativeAlerts>();
    ASSERT_TRUE(run->WaitUntil([&] { return dialogs.OpenDialog() != nullptr; }));
    expectPicture("LoginGoogleDialogPicture");
    ASSERT_TRUE(dialogs.Press("Continue"));
    ASSERT_TRUE(WaitIdle());
    // A login with a return path opens the web view, so it is closed before the remaining
    // pictures. The blocker's release is awaited for the same reason: nothing of the login may
    // still be in progress.
    run->Managers()->Resolve<WebViewService>().CloseWebView();
    ASSERT_TRUE(run->WaitUntil([&] { return !run->Get<UiBlocker>().IsBlocked(); }));
    ASSERT_TRUE(Controller().IsLoggedIn());

    button = &placeButton();
    auto* avatar = button->GetNode().GetComponentInChildren<UI::LoadableImage>(true);
    // The avatar arrives asynchronously. A picture taken earlier could show the button without it
    // and would differ from run to run.
    ASSERT_TRUE(run->WaitUntil([&] { return avatar->IsLoaded(); }));
    RegisterTokens();
    expectPicture("LoginProfileButtonAvatarPicture");
    button->GetNode().Destroy();

    Place<LoggedInLabel>(Login::LoginTemplates::LoggedInLabelPath);
    expectPicture("LoginLoggedInLabelPicture");
    // Puts the shared screen size back for the tests that run after this one in the same process.
    Platform::Screen::Reset();
}

} // namespace
} // namespace Orvane::E2e
