/*
 * Walks through the profile, account deletion, newsletter and notifications screens by pressing
 * their buttons, and checks the views, the requests and the pictures after each step. Sign-in,
 * sign-out and deletion run on after the press, so the tests call WaitIdle before they look at the
 * outcome; it also collects the tokens that appeared on the way. Signing in opens a web view,
 * which the tests close before they go on with the app's own screens. Pictures are taken only
 * where the presenter was made, that is, when the web view factory is a fake one.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/net/HttpClient.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/webview/IWebView.h"
#include "platform/window/Clipboard.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/community/UgmcProfileService.h"
#include "src/community/WebViewService.h"
#include "src/community/login/LoginController.h"
#include "src/community/login/ProfileMenuButton.h"
#include "src/community/login/SignInButtons.h"
#include "src/community/profile/AccountDeletionConfirmationPopup.h"
#include "src/community/profile/AccountDeletionPopup.h"
#include "src/community/profile/NotificationsScreen.h"
#include "src/community/profile/ProfileScreen.h"
#include "src/core/startup/ApplicationFocusDispatcher.h"
#include "src/discovery/IMainScreenTabs.h"
#include "src/engagement/newsletter/NewsletterController.h"
#include "src/engagement/newsletter/NewsletterScreen.h"
#include "src/screens/EarlyScreenManager.h"
#include "src/screens/IMainScreen.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UILayers.h"
#include "src/screens/UiBlocker.h"
#include "src/screens/UniversalPopup.h"
#include "src/ui/LoadableImage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

using nlohmann::json;

// The profile screen as a reader reaches it from the main screen, the account deletion behind
// it, the newsletter and the notifications shell, against the development back end.
class ProfileTest : public E2eTest {
protected:
    void TearDown() override
    {
        // The presenter refers to the renderer and to the run's loop, so it goes first, and both
        // go before the base class cleans up.
        _presenter.reset();
        _renderer.reset();
        Platform::Screen::Reset();
        E2eTest::TearDown();
    }

    // A small phone keeps the pictures small; the pictures are drawn by the headless run.
    AppStart& StartProfile()
    {
        // The size is set before the start, so that the app and the renderer made below agree on
        // it.
        Platform::Screen::SetSize(360, 640);
        StartSignedIn();
        // The start is over for these tests when the main screen is on top;
        // OpenProfileFromMainScreen relies on finding it in the stack.
        EXPECT_TRUE(run->WaitUntil([&] { return dynamic_cast<IMainScreen*>(Screens().GetTopScreen()) != nullptr; }));
        // With a real web engine no presenter is made, and ExpectPicture then returns without
        // comparing anything; the other checks still run.
        if (!HasEngine()) {
            _renderer = Platform::SdlRenderer::Software(Platform::Screen::Width(), Platform::Screen::Height());
            Platform::FramePresenter::Options options;
            options.followScreen = true;
            _presenter = std::make_unique<Platform::FramePresenter>(run->loop, *_renderer, options);
        }
        return *run;
    }
    bool HasEngine() { return !run->Project().Resolve<Platform::IWebViewFactory>().IsFake(); }
    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    Login::LoginController& Login() { return run->Managers()->Resolve<Login::LoginController>(); }
    // Null both when there is no popup and when some other screen lies over it.
    UniversalPopup* TopPopup() { return dynamic_cast<UniversalPopup*>(Screens().GetTopScreen()); }

    // Hands the tokens in use at this moment to Secret. Sign-in and reloads bring new ones, so it
    // is called again after those steps; an absent token is passed as an empty string.
    void RegisterTokens()
    {
        Secret(run->Auth().BackendToken().value_or(""));
        Secret(run->Auth().GhostToken().value_or(""));
        for (const json& request : backEnd.RequestsTo("GET", "/ugmc/redirect")) {
            const std::string query = request["query"].get<std::string>();
            const std::size_t at = query.find("token=");
            // Cuts out the value after token=. In "lang=en&token=abc&x=1" the match is at 8, the
            // value starts at 14, the next & is at 17, and 17 - 8 - 6 gives the length 3, "abc".
            // When token is the last parameter, find gives npos and the length is far too large,
            // which substr cuts at the end of the string.
            if (at != std::string::npos)
                Secret(query.substr(at + 6, query.find('&', at) - at - 6));
        }
    }
    bool WaitIdle()
    {
        // Idle means that no login step is being processed and that the screen is no longer
        // blocked. The result is kept in a variable so that the tokens are registered after a
        // timeout too.
        const bool idle = run->WaitUntil([&] { return !Login().IsProcessing() && !run->Get<UiBlocker>().IsBlocked(); });
        RegisterTokens();
        return idle;
    }

    // The reader's tap on the main screen's profile button.
    ProfileScreen* OpenProfileFromMainScreen()
    {
        // The bottom of the stack is the main screen.
        BaseScreen* main = Screens().Screens().front();
        // The main screen may hold more than one such button, so the first one that is really
        // visible is pressed, as a reader could press no other. With none visible nothing is
        // opened and the cast below gives null.
        for (Login::ProfileMenuButton* button : main->GetNode().GetComponentsInChildren<Login::ProfileMenuButton>())
            if (button->GetNode().ActiveInHierarchy()) {
                button->GetNode().GetComponent<Platform::Button>()->onClick.Invoke();
                break;
            }
        // A second of loop time lets the screen open before the top of the stack is read.
        run->loop.Advance(1000);
        return dynamic_cast<ProfileScreen*>(Screens().GetTopScreen());
    }

    // Pass settle as false for a screen that changes with time, such as the count-down: two frames
    // are enough to draw it, while settling could let the time run on. The reference file is named
    // after the picture.
    void ExpectPicture(const std::string& name, bool settle = true)
    {
        if (!_presenter)
            return;
        if (settle)
            run->Settle();
        else
            run->loop.RunFrames(2);
        int w = 0;
        int h = 0;
        const std::vector<std::uint8_t> frame = _presenter->Capture(w, h);
        Platform::Testing::ExpectFrameMatchesReference(
            frame, w, h, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/" + name + "_reference.png", name);
    }

    // A missing text reads as empty, so a comparison with real content fails plainly instead of
    // dereferencing null.
    static std::string TextOf(const Platform::Text* text) { return text != nullptr ? text->GetText() : std::string(); }

private:
    std::unique_ptr<Platform::SdlRenderer> _renderer;
    std::unique_ptr<Platform::FramePresenter> _presenter;
};

TEST_F(ProfileTest, AGhostSignsInOnTheProfileSeesTheAccountCopiesItsIdAndLogsOut)
{
    StartProfile();
    ProfileScreen* profile = OpenProfileFromMainScreen();
    ASSERT_NE(profile, nullptr);
    // A reference into the live screen, so the same views are checked again after signing in and
    // after logging out.
    const ProfileScreen::Views& views = profile->GetViews();
    EXPECT_TRUE(views.accountNotLoginContainer->ActiveSelf());
    EXPECT_FALSE(views.accountLoginContainer->ActiveSelf());
    EXPECT_FALSE(views.logOutButton->GetNode().ActiveSelf());
    EXPECT_FALSE(views.restorePurchasesButton->GetNode().ActiveSelf());
    EXPECT_FALSE(views.subscriptionsButton->GetNode().ActiveSelf()) << "no active subscription";
    EXPECT_FALSE(views.bannersCarousel->ActiveSelf()) << "the shipped record has no banners";
    EXPECT_EQ(TextOf(views.accountIdText), "") << "a ghost's id is not shown";
    ExpectPicture("ProfileGhostPicture");

    // Google through the stand-in: the community profile opens through the token redirect.
    backEnd.ClearRequests();
    Platform::Node* google = views.signInButtons->GetNode().Find("Google");
    ASSERT_NE(google, nullptr);
    // The profile's first answer held back, so that the placeholders are seen.
    backEnd.AddFault({{"root", "community"}, {"path", "/api/ql/userProfile"}, {"hold", true}, {"times", 1}});
    google->GetComponent<Platform::Button>()->onClick.Invoke();
    // The login itself ends although the profile's answer is still held, so the two are shown to
    // be independent.
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(Login().IsLoggedIn());
    auto& webViews = run->Managers()->Resolve<WebViewService>();
    EXPECT_TRUE(webViews.IsWebViewOpen());
    EXPECT_EQ(backEnd.RequestsTo("GET", "/api/v2/ugmc/auth-token").size(), 1u);
    const std::vector<std::string> events = AnalyticsEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "login_result"), events.end());

    // Until the profile answers, the placeholders stand.
    webViews.CloseWebView();
    // Two frames give the closed web view time to leave the stack, with the profile screen found
    // beneath it again.
    run->loop.RunFrames(2);
    ASSERT_EQ(Screens().GetTopScreen(), profile);
    EXPECT_TRUE(views.ugmcLoadingItems.front()->ActiveSelf());
    EXPECT_EQ(TextOf(views.followersCountField), "");
    auto& profiles = run->Managers()->Resolve<Ugmc::UgmcProfileService>();
    backEnd.ReleaseHeld();
    // The placeholder going away is the sign that the answer has reached the screen; the texts are
    // compared only after that.
    ASSERT_TRUE(run->WaitUntil([&] { return !views.ugmcLoadingItems.front()->ActiveSelf(); }));
    RegisterTokens();
    ASSERT_NE(profiles.Profile(), nullptr);
    EXPECT_FALSE(backEnd.RequestsTo("GET", "/api/ql/userProfile").empty());
    // Kept for the clipboard check and to prove, after logging out, that the new ghost is another
    // account.
    const int id = run->Profile().Id();
    EXPECT_EQ(TextOf(views.accountIdText), "ID " + std::to_string(id));
    EXPECT_TRUE(views.accountLoginContainer->ActiveSelf());
    EXPECT_TRUE(views.logOutButton->GetNode().ActiveSelf());
    EXPECT_FALSE(views.accountNotLoginContainer->ActiveSelf());
    Platform::Node* signedInWith = views.accountLoginContainer->Find("LoggedIn");
    ASSERT_NE(signedInWith, nullptr);
    // The label is rich text: the icon's tag comes straight before the word Google, and the search
    // covers the end of the tag and the word together.
    const std::string label = TextOf(signedInWith->GetComponentInChildren<Platform::Text>());
    EXPECT_NE(label.find("IconGoogle\">Google"), std::string::npos) << label;
    EXPECT_EQ(TextOf(views.accountNameText), profiles.Profile()->name);
    EXPECT_FALSE(TextOf(views.accountNameText).empty());
    EXPECT_EQ(TextOf(views.followersCountField), std::to_string(profiles.Profile()->followersCount));
    EXPECT_EQ(TextOf(views.followingCountField), std::to_string(profiles.Profile()->followingCount));
    EXPECT_EQ(TextOf(views.likesCountField), std::to_string(profiles.Profile()->likesCount));
    for (Platform::Node* item : views.ugmcLoadingItems)
        EXPECT_FALSE(item->ActiveSelf());
    // The avatar arrives by a request of its own, so the picture waits for it as well.
    ASSERT_TRUE(run->WaitUntil([&] { return views.avatarLoadableImage->IsLoaded(); }));
    ExpectPicture("ProfileSignedInPicture");

    views.accountIdButton->onClick.Invoke();
    // What is copied is the bare number, without the "ID " that the label puts before it.
    EXPECT_EQ(run->Project().Resolve<Platform::Clipboard>().GetText(), std::to_string(id));

    // No confirmation: a new ghost with the sign-in buttons.
    views.logOutButton->onClick.Invoke();
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(Login().IsLoggedIn());
    EXPECT_TRUE(run->Profile().IsGhost());
    EXPECT_NE(run->Profile().Id(), id);
    EXPECT_TRUE(views.accountNotLoginContainer->ActiveSelf());
    EXPECT_FALSE(views.accountLoginContainer->ActiveSelf());
    EXPECT_FALSE(views.logOutButton->GetNode().ActiveSelf());
    EXPECT_EQ(TopPopup(), nullptr);
}

TEST_F(ProfileTest, DeletingTheAccountPassesTheAgreementAndTheCountDownThenAGoneAccountReloadsIntoANewGhost)
{
    StartProfile();
    // Signs in by calling the controller, not by pressing the button, since this test is about
    // what comes afterwards.
    Login().LogIn(Login::LoginMethod::Google, "profile_screen", "open_ugmc_profile_button ", nullptr);
    ASSERT_TRUE(WaitIdle());
    // The web view opened by the sign-in is closed first, so that the main screen can be used
    // again.
    run->Managers()->Resolve<WebViewService>().CloseWebView();
    ProfileScreen* profile = OpenProfileFromMainScreen();
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(run->WaitUntil([&] { return profile->GetViews().avatarLoadableImage->IsLoaded(); }));
    RegisterTokens();

    profile->GetViews().deleteAccountButton->onClick.Invoke();
    auto* agreement = dynamic_cast<Screens::AccountDeletionPopup*>(Screens().GetTopScreen());
    ASSERT_NE(agreement, nullptr);
    run->loop.Advance(1000);
    const Screens::AccountDeletionPopup::Views& parts = agreement->GetViews();
    // The button follows the switch both ways: off at first, on, off again. The switch is left on,
    // because the picture and the next step need the button to work.
    EXPECT_FALSE(parts.agreeToggle->IsOn());
    EXPECT_FALSE(parts.okButton->IsInteractable());
    parts.agreeToggle->SetIsOn(true);
    EXPECT_TRUE(parts.okButton->IsInteractable());
    parts.agreeToggle->SetIsOn(false);
    EXPECT_FALSE(parts.okButton->IsInteractable());
    parts.agreeToggle->SetIsOn(true);
    ExpectPicture("AccountDeletionPopupPicture");

    // The count-down: 3, 2, 1, 0 a second each, then the button works, 4 s after the popup opened.
    auto confirmLabel = [&](Screens::AccountDeletionConfirmationPopup& popup) {
        return TextOf(popup.ConfirmButton()->GetNode().GetComponentInChildren<Platform::Text>());
    };
    parts.okButton->onClick.Invoke();
    auto* confirmation = dynamic_cast<Screens::AccountDeletionConfirmationPopup*>(Screens().GetTopScreen());
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(Screens().FindScreen<Screens::AccountDeletionPopup>(), nullptr) << "the agreement closes";
    EXPECT_EQ(confirmLabel(*confirmation), "Wait 3 s");
    EXPECT_FALSE(confirmation->ConfirmButton()->IsInteractable());
    // Loop time is moved by exactly one second, one step of the count-down.
    run->loop.Advance(1000);
    EXPECT_EQ(confirmLabel(*confirmation), "Wait 2 s");
    ExpectPicture("AccountDeletionConfirmationPicture", false);
    // Reopened, it starts again at 3.
    confirmation->CancelButton()->onClick.Invoke();
    run->loop.Advance(500);
    // Created directly, since the agreement popup that led here has closed. The new popup must not
    // carry over the second already counted by the first.
    confirmation = Screens().CreateScreen<Screens::AccountDeletionConfirmationPopup>();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmLabel(*confirmation), "Wait 3 s");
    // Each round moves on one second before it looks, so the labels are seen at 1, 2 and 3 seconds
    // after opening. At 0 the button is still off; the fourth second, after the loop, turns it on.
    for (const char* expected : {"Wait 2 s", "Wait 1 s", "Wait 0 s"}) {
        run->loop.Advance(1000);
        EXPECT_EQ(confirmLabel(*confirmation), expected);
        EXPECT_FALSE(confirmation->ConfirmButton()->IsInteractable());
    }
    run->loop.Advance(1000);
    EXPECT_EQ(confirmLabel(*confirmation), "Delete");
    EXPECT_TRUE(confirmation->ConfirmButton()->IsInteractable());

    // The feeds' own calls done first: one answered 401 after the deletion would put the
    // deleted-account warning over the success popup.
    ASSERT_TRUE(run->WaitUntil([&] { return run->Get<Platform::HttpClient>().ActiveRequestCount() == 0; }));
    // Cleared after the wait, so that the one deletion request counted below comes from this
    // press.
    backEnd.ClearRequests();
    confirmation->ConfirmButton()->onClick.Invoke();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(backEnd.RequestsTo("POST", "/api/v1/account/self-destroy").size(), 1u);
    UniversalPopup* done = TopPopup();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->AnalyticsScreenId(), "account_delete_success_popup");
    ExpectPicture("AccountDeletedSuccessPicture");
    // Leaving the success popup asks the app to quit; the test checks the request on the loop.
    done->PressButton(0);
    EXPECT_TRUE(run->loop.IsQuitRequested());
}

TEST_F(ProfileTest, TwoCallsOfADeletedAccountShowOneWarningWhoseButtonReloadsIntoANewGhost)
{
    StartProfile();
    const int ghost = run->Profile().Id();
    // The account is deleted at the back end behind the app's back, so the app goes on using a
    // token that no longer belongs to an account.
    backEnd.PostJson("/api/v1/account/self-destroy", *run->Auth().Token());
    // Both calls are started before either is waited for, so that both can come back refused. The
    // results are not used; the variables keep the two tasks until the test ends.
    auto first = run->Profile().UpdateAccountInfoAsync();
    auto second = run->Profile().UpdateAccountInfoAsync();
    UniversalPopup* warning = nullptr;
    // Waits for the warning and also for both requests to have reached the back end. Stopping at
    // the first popup would not show what the second refusal does.
    ASSERT_TRUE(run->WaitUntil([&] {
        warning = run->StartPopup();
        return warning != nullptr && backEnd.RequestsTo("GET", "/api/v2/account/info").size() >= 2;
    }));
    Barrier();
    run->loop.Advance(1000);
    // Counted after a further second of loop time, so that a second warning would have had time to
    // appear.
    EXPECT_EQ(run->Get<EarlyScreenManager>().Screens().size(), 1u);
    EXPECT_EQ(warning->AnalyticsScreenId(), "account_was_deleted_warning_popup");
    EXPECT_EQ(warning->HeaderKey(), "warning_title");
    EXPECT_EQ(warning->BodyKey(), "delete_account_done_title");
    EXPECT_FALSE(warning->CanBeClosedByDeepLink());
    // Over a plain page: the main screen's lists wait on calls that never complete.
    Screens().Screens().front()->GetNode().SetActive(false);
    Platform::Node& backdrop = run->Get<UILayers>().Screens().CreateChild("Backdrop");
    backdrop.Transform().FillParent();
    backdrop.AddComponent<Platform::Image>().SetColor(Platform::Color(0.93f, 0.93f, 0.95f, 1.0f));
    ExpectPicture("AccountWasDeletedPicture");

    // Read before the press, so that the wait sees exactly one reload. FinishStart then completes
    // the new start before the account is compared.
    const int loads = run->SceneLoads();
    warning->PressButton(0);
    ASSERT_TRUE(run->WaitUntil([&] { return run->SceneLoads() == loads + 1; }));
    ASSERT_TRUE(run->FinishStart());
    RegisterTokens();
    EXPECT_TRUE(run->Profile().IsGhost());
    // The new id proves that the reload made another account and did not go back to the deleted
    // one.
    EXPECT_NE(run->Profile().Id(), ghost);
    (void)first;
    (void)second;
}

TEST_F(ProfileTest, TheNewsletterAsksASignedOutReaderToSignInAndSubscribesAValidAddressOnly)
{
    StartProfile();
    const std::string address = "reader.newsletter@example.com";
    // The address is given to Secret whole and also as the part before the @, since either could
    // turn up on its own.
    Secret(address);
    Secret("reader.newsletter");
    auto& newsletter = run->Managers()->Resolve<Engagement::NewsletterController>();
    auto* screen = Screens().CreateScreen<Engagement::NewsletterScreen>();
    ASSERT_NE(screen, nullptr);
    run->loop.Advance(1000);
    const Engagement::NewsletterScreen::Views& views = screen->GetViews();
    EXPECT_EQ(screen->ActiveContainer(), views.notSignedInContainer);
    // The amount is empty until the back end has answered, so it must have a value before it is
    // dereferenced for the comparison.
    ASSERT_TRUE(run->WaitUntil([&] { return newsletter.CoinsRewardAmount().has_value(); }));
    EXPECT_EQ(TextOf(views.rewardAmountText), std::to_string(*newsletter.CoinsRewardAmount()));
    ExpectPicture("NewsletterNotSignedInPicture");

    // The sign-in button leads to the profile screen.
    views.signInButton->onClick.Invoke();
    run->loop.Advance(1000);
    EXPECT_NE(dynamic_cast<ProfileScreen*>(Screens().GetTopScreen()), nullptr);
    Login().LogIn(Login::LoginMethod::Google, "profile_screen", "open_ugmc_profile_button ", nullptr);
    ASSERT_TRUE(WaitIdle());
    run->Managers()->Resolve<WebViewService>().CloseWebView();
    // Empty means not known yet, which is different from false. The wait is for an answer, and the
    // next line checks that the answer is no.
    ASSERT_TRUE(run->WaitUntil([&] { return newsletter.IsSubscribed().has_value(); }));
    EXPECT_FALSE(*newsletter.IsSubscribed());

    // The screen asks for the status again when it starts; its answer chooses the panel once more.
    int stateChanges = 0;
    // Counting starts before the screen is made, so an answer that comes while it opens is not
    // missed.
    Platform::Subscription counting = newsletter.OnStateChanged().Subscribe([&] { ++stateChanges; });
    screen = Screens().CreateScreen<Engagement::NewsletterScreen>();
    ASSERT_NE(screen, nullptr);
    run->loop.Advance(1000);
    // The panel alone is not enough: the status known from before can already show the form, and
    // the later answer would choose the panel again while the test is filling it in. The count
    // shows that a change has come in since the screen was made.
    ASSERT_TRUE(run->WaitUntil(
        [&] { return stateChanges > 0 && screen->ActiveContainer() == screen->GetViews().subscribeContainer; }));
    // Taken from the second screen; views above still refers to the first one.
    const Engagement::NewsletterScreen::Views& form = screen->GetViews();
    EXPECT_FALSE(form.subscribeButton->IsInteractable()) << "the spam agreement is off";
    form.spamAcceptanceToggle->SetIsOn(true);
    EXPECT_TRUE(form.subscribeButton->IsInteractable());

    backEnd.ClearRequests();
    form.emailInputField->SetText("reader.newsletter@");
    // The address lacks a domain, so it is refused in the app: the error shows at once, and no
    // request may reach the back end.
    form.subscribeButton->onClick.Invoke();
    EXPECT_TRUE(form.emailErrorIndicator->ActiveSelf());
    ExpectPicture("NewsletterInvalidAddressPicture");
    Barrier();
    EXPECT_TRUE(backEnd.RequestsTo("POST", "/api/v1/mailer/account/subscribe").empty());
    // The cancel button takes the error away too, so the valid address below starts from a clean
    // field.
    form.emailInputFieldCancelButton->onClick.Invoke();
    EXPECT_FALSE(form.emailErrorIndicator->ActiveSelf());

    form.emailInputField->SetText(address);
    form.subscribeButton->onClick.Invoke();
    // The loading panel is shown within the press itself, before the back end has answered.
    EXPECT_EQ(screen->ActiveContainer(), form.loadingContainer);
    ASSERT_TRUE(
        run->WaitUntil([&] { return screen->ActiveContainer() == screen->GetViews().emailConfirmationContainer; }));
    const json subscribes = backEnd.RequestsTo("POST", "/api/v1/mailer/account/subscribe");
    ASSERT_EQ(subscribes.size(), 1u);
    EXPECT_EQ(newsletter.Email(), address);
    EXPECT_TRUE(newsletter.IsSubscribed().value_or(false));
    // The fallback is true so that an unknown state fails the check, just as false does for the
    // subscription one line above.
    EXPECT_FALSE(newsletter.IsEmailConfirmed().value_or(true));
    const std::string description =
        TextOf(form.emailConfirmationContainer->Find("Description")->GetComponent<Platform::Text>());
    // The description must carry the address that was typed, set in bold.
    EXPECT_NE(description.find("<b>" + address + "</b>"), std::string::npos) << description;
    ExpectPicture("NewsletterConfirmationPicture");

    // Confirmed in the mail app: back in the app, the subscription is active.
    backEnd.VerifyMailerAddress(run->Profile().Id());
    run->Project().Resolve<ApplicationFocusDispatcher>().OnAppFocusChanged().Invoke(true);
    ASSERT_TRUE(
        run->WaitUntil([&] { return screen->ActiveContainer() == screen->GetViews().subscriptionActiveContainer; }));
    EXPECT_FALSE(form.getRewardButton->GetNode().ActiveSelf());
    EXPECT_TRUE(form.homePageButton->GetNode().ActiveSelf());
    ExpectPicture("NewsletterActivePicture");

    // Signing out shows the sign-in panel at once.
    Login().LogOut();
    ASSERT_TRUE(WaitIdle());
    // The same screen object stays open through the log-out and only changes its panel.
    EXPECT_EQ(screen->ActiveContainer(), form.notSignedInContainer);

    // The home page: the main screen's Home tab with nothing above it.
    form.homePageButton->onClick.Invoke();
    run->loop.Advance(1000);
    // The cast succeeds only if the main screen is on top, and the stack size of 1 below shows
    // that the newsletter and profile screens were closed, not just covered.
    auto* tabs = dynamic_cast<Discovery::IMainScreenTabs*>(Screens().GetTopScreen());
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->SelectedTab(), Discovery::IMainScreenTabs::Tab::Home);
    EXPECT_EQ(Screens().Screens().size(), 1u);
}

TEST_F(ProfileTest, TheNotificationsShellReportsTheTabItShows)
{
    StartProfile();
    // Created by its name, which gives a base pointer, so the cast also checks that the name leads
    // to this type.
    auto* screen = dynamic_cast<NotificationsScreen*>(Screens().CreateScreen("NotificationsScreen"));
    ASSERT_NE(screen, nullptr);
    run->loop.Advance(1000);
    EXPECT_EQ(screen->AnalyticsScreenId(), "notifications/events");
    // Tabs are counted from 0: the screen opened on events, and index 2 is comments.
    screen->SetSelectedTab(2);
    EXPECT_EQ(screen->AnalyticsScreenId(), "notifications/comments");
    ExpectPicture("NotificationsScreenPicture");
    std::vector<std::string> opened;
    // The name is compared first, so the screen id is read only from screen_open events, and the
    // prefix leaves out other screens such as the main one.
    for (const json& event : EventLines(run->FlushedAnalyticsFile()))
        if (event["name"] == "screen_open" && event["params"]["screen_id"].get<std::string>().starts_with("notif"))
            opened.push_back(event["params"]["screen_id"]);
    // The whole list is compared, so each tab must be reported once and in the order shown; a
    // repeated event would fail as well.
    EXPECT_EQ(opened, (std::vector<std::string>{"notifications/events", "notifications/comments"}));
}

} // namespace
} // namespace Orvane::E2e
