/*
 * Opens the methods popup on a screen stack whose loop the tests drive by hand, and checks what
 * the result task holds after a provider click, the close button and the back key. Each popup test
 * takes the task first, acts, and then lets the loop settle before it looks at the stack. A
 * separate test without the fixture covers the hexadecimal alpha of the logged-in label.
 */
#include "src/community/login/LoginMethodsPopup.h"

#include "platform/device/TempFolder_testsupport.h"
#include "platform/sdk/LocalFacebookLogin.h"
#include "platform/sdk/LocalGoogleSignIn.h"
#include "src/backend/client/FakeLocalizationManager_testsupport.h"
#include "src/backend/identity/LoginServiceSelector.h"
#include "src/community/login/AppleLoginService.h"
#include "src/community/login/FacebookController.h"
#include "src/community/login/GoogleLoginService.h"
#include "src/community/login/LoggedInLabel.h"
#include "src/community/login/LoginTemplates.h"
#include "src/core/localization/LocalizationExtension.h"
#include "src/screens/ScreenStackFixture_testsupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Orvane::Login {
namespace {

// The methods popup over the regular stack, with the platform's three providers.
class MethodsPopupTest : public ::testing::Test {
protected:
    // The localization manager is global to the process. The destructor's body runs before the
    // members are destroyed, so the pointer is cleared while texts still exists.
    MethodsPopupTest() { Localization::LocalizationExtension::SetLocalizationManager(&texts); }
    ~MethodsPopupTest() override { Localization::LocalizationExtension::SetLocalizationManager(nullptr); }

    LoginMethodsPopup& Open()
    {
        auto* popup = t.screens.CreateScreen<LoginMethodsPopup>();
        EXPECT_NE(popup, nullptr);
        // Two frames are enough for the provider buttons to respond: the first test clicks
        // Facebook without settling first.
        t.loop.RunFrames(2);
        return *popup;
    }
    Platform::Node& Providers(LoginMethodsPopup& popup) { return *popup.GetNode().FindInChildren("SignInButtons"); }
    void Settle()
    {
        // Moves the loop's clock on and runs two frames, after which the tests expect a closed
        // popup to have left the stack.
        t.loop.Advance(1000);
        t.loop.RunFrames(2);
    }

    // The order matters, since members are built from top to bottom: the folder before the SDKs
    // that take its path, the services before the selector that takes their addresses, and the
    // selector before the stack that binds it.
    Orvane::Testing::FakeLocalizationManager texts;
    Platform::Testing::TempFolder folder;
    Platform::Sdk::LocalGoogleSignIn googleSdk{folder.Path(), nullptr, {}};
    Platform::Sdk::LocalFacebookLogin facebookSdk{folder.Path(), nullptr, {}};
    GoogleLoginService::ProcessState state;
    GoogleLoginService google{googleSdk, state, {}};
    AppleLoginService apple;
    FacebookController facebook{facebookSdk};
    LoginServiceSelector selector{&google, &apple, &facebook};
    Orvane::Testing::ScreenStackFixture t{
        [this](Platform::Container& c) { c.Bind<LoginServiceSelector>().FromInstance(selector); }};
    // A member initializer used for its effect: it runs right after t is built, so the templates
    // are registered before a test body opens the popup.
    bool registered = [this] {
        LoginTemplates::Register(t.templates);
        return true;
    }();
};

TEST_F(MethodsPopupTest, GoogleComesFirstAppleIsHiddenAndAClickGivesItsProviderAndCloses)
{
    LoginMethodsPopup& popup = Open();
    EXPECT_EQ(t.journal, Orvane::Testing::Journal{"screen_open screen_id=login_methods_popup"});
    Platform::Node& providers = Providers(popup);
    // Gathers only active children, in sibling order, so one comparison checks both the order and
    // that no Apple button is showing.
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < providers.ChildCount(); ++i)
        if (providers.GetChild(i)->ActiveSelf())
            shown.push_back(providers.GetChild(i)->Name());
    EXPECT_EQ(shown, (std::vector<std::string>{"Google", "Facebook"}));

    // Taken before the click, because the click closes the popup and the reference may not outlive
    // that.
    Platform::Task<std::optional<LoginMethod>> result = popup.ResultTask();
    providers.Find("Facebook")->GetComponent<Platform::Button>()->onClick.Invoke();
    // Already complete before Settle, since the click handler sets the result itself and does not
    // wait for the closing.
    ASSERT_TRUE(result.IsCompleted());
    EXPECT_EQ(result.GetResult(), LoginMethod::Facebook);
    Settle();
    EXPECT_EQ(t.screens.GetTopScreen(), nullptr);
}

TEST_F(MethodsPopupTest, ClosedWithItsCloseButtonOrTheBackKeyItGivesNoProvider)
{
    // Both ways run on the same stack, so the second pass also shows that the popup opens again
    // after it was closed.
    for (const char* way : {"close button", "back key"}) {
        SCOPED_TRACE(way);
        LoginMethodsPopup& popup = Open();
        Platform::Task<std::optional<LoginMethod>> result = popup.ResultTask();
        Settle();
        if (std::string(way) == "back key")
            popup.OnBackButtonPressed();
        else
            popup.GetNode().FindInChildren("Close")->GetComponent<Platform::Button>()->onClick.Invoke();
        Settle();
        ASSERT_TRUE(result.IsCompleted());
        EXPECT_EQ(result.GetResult(), std::nullopt);
        EXPECT_EQ(t.screens.GetTopScreen(), nullptr);
    }
}

TEST(LoggedInLabel, AnAlphaBecomesTwoUpperCaseHexDigitsClampedAndRoundedHalfToEven)
{
    struct Case {
        float alpha;
        const char* hex;
    };
    // The alpha is scaled to 255: 0.6 gives 153, which is 99 in hexadecimal, and 0.5 gives 127.5,
    // which rounds to the even 128, or 80. Values beyond the range are clamped, so 1.7 gives FF
    // and -0.3 gives 00.
    for (const Case c : {Case{0.5f, "80"}, Case{1.0f, "FF"}, Case{1.7f, "FF"}, Case{0.0f, "00"}, Case{-0.3f, "00"},
                         Case{0.6f, "99"}, Case{0.1f, "1A"}}) {
        EXPECT_EQ(LoggedInLabel::ToAlphaHex(c.alpha), c.hex) << c.alpha;
    }
    // The two alphas are kept apart: 0.5 stays 80 on the label while the social name's 2.0 is
    // clamped to FF.
    LoggedInLabel label;
    label.SetAlpha(0.5f);
    label.SetSocialNameAlpha(2.0f);
    EXPECT_EQ(label.AlphaHex(), "80");
    EXPECT_EQ(label.SocialNameAlphaHex(), "FF");
}

} // namespace
} // namespace Orvane::Login
