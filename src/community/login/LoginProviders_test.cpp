#include "platform/device/TempFolder_testsupport.h"
#include "platform/runtime/Loop.h"
#include "platform/sdk/LocalFacebookLogin.h"
#include "platform/sdk/LocalGoogleSignIn.h"
#include "src/backend/identity/LoginServiceSelector.h"
#include "src/backend/requests/catalogue/LoginGoogleRequest.h"
#include "src/backend/requests/catalogue/LoginOAuth2Request.h"
#include "src/community/login/AppleLoginService.h"
#include "src/community/login/FacebookController.h"
#include "src/community/login/GoogleLoginService.h"
#include "src/community/login/LoginServiceException.h"
#include "src/core/logging/ErrorLines_testsupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Orvane::Login {
namespace {

using Platform::Sdk::LocalSignInAnswer;

struct ProviderRig {
    Platform::Testing::TempFolder folder;
    Platform::Loop loop{Platform::ClockMode::Manual};

    // The outcome of a login once the stand-in has answered: the token, or the exception's text.
    template <class Service>
    std::pair<std::optional<std::string>, std::string> Login(Service& service)
    {
        Platform::Task<std::optional<std::string>> login = service.LoginAsync();
        loop.RunFrames(2);
        EXPECT_TRUE(login.IsCompleted());
        if (!login.IsFaulted())
            return {login.GetResult(), {}};
        try {
            std::rethrow_exception(login.Exception());
        } catch (const LoginServiceException& e) {
            // This handler must come before the std::exception one, because LoginServiceException
            // derives from std::runtime_error and would otherwise be caught there without its
            // prefix. The prefix shows which kind was thrown: a provider's "refused" becomes
            // "provider: refused", while a service's own refusal keeps its plain text.
            return {std::nullopt, std::string("provider: ") + e.what()};
        } catch (const std::exception& e) {
            return {std::nullopt, e.what()};
        }
    }
};

TEST(GoogleLoginService, SetsTheSdkUpOncePerProcessAndTurnsItsAnswersIntoTokensOrFailures)
{
    ProviderRig rig;
    Platform::Sdk::LocalGoogleSignIn sdk(rig.folder.Path(), nullptr, {});
    GoogleLoginService::ProcessState state;
    GoogleLoginService first(sdk, state, {"client", "scheme", "http://127.0.0.1/", ""});
    // The SDK answers its set-up on a later frame; until then the service refuses.
    EXPECT_THROW(first.LogOut(), std::runtime_error);
    // No frame has run yet, so the refusal has to be in the task as soon as it is returned.
    Platform::Task<std::optional<std::string>> early = first.LoginAsync();
    EXPECT_TRUE(early.IsFaulted());
    rig.loop.RunFrames(2);
    ASSERT_TRUE(first.IsInitialized());
    // A scene reload makes the service again; the SDK is not set up again.
    GoogleLoginService second(sdk, state, {});
    // The second service shares the process state, so the count stays at 1 and the SDK keeps the
    // first service's "client" id although the second was given empty settings.
    EXPECT_EQ(sdk.Initializations(), 1);
    EXPECT_EQ(sdk.Settings().webClientId, "client");

    struct Case {
        LocalSignInAnswer answer;
        std::optional<std::string> token;
        std::string failure;
    };
    // A missing user and a user without authentication both give no token and no error. A provider
    // error is the case that throws.
    for (const Case& c : {Case{LocalSignInAnswer::User, sdk.UserToken(), ""}, Case{LocalSignInAnswer::NoUser, {}, ""},
                          Case{LocalSignInAnswer::UserWithoutAuthentication, {}, ""},
                          Case{LocalSignInAnswer::Error, {}, "provider: refused"}}) {
        sdk.Options().answer = c.answer;
        sdk.Options().errorText = "refused";
        // The answer's number is printed on a mismatch, since the loop would otherwise not tell
        // which case failed.
        EXPECT_EQ(rig.Login(second), std::make_pair(c.token, c.failure)) << static_cast<int>(c.answer);
    }
    second.LogOut();
    EXPECT_EQ(sdk.SignOuts(), 1);
    auto request = second.GetLinkRequest("id-token");
    auto* google = dynamic_cast<Protocol::LoginGoogleRequest*>(request.get());
    ASSERT_NE(google, nullptr);
    EXPECT_EQ(google->idToken, "id-token");
}

TEST(GoogleLoginService, AFailedSetUpLeavesTheServiceUnusable)
{
    ProviderRig rig;
    Platform::Sdk::LocalGoogleSignIn sdk(rig.folder.Path(), nullptr, {LocalSignInAnswer::SetUpFailed, "", false});
    GoogleLoginService::ProcessState state;
    GoogleLoginService google(sdk, state, {});
    rig.loop.RunFrames(2);
    // The flag is shared through the process state, so a failed set-up has to clear it as well.
    EXPECT_FALSE(state.isInitializing);
    EXPECT_FALSE(google.IsInitialized());
    // The text has no "provider: " prefix, so the service itself refused, and the sign-in count of
    // 0 below confirms that the SDK was not asked.
    EXPECT_EQ(rig.Login(google).second, "Google login service isn't initialized");
    EXPECT_EQ(sdk.SignIns(), 0);
}

TEST(FacebookController, LogsInWithThePublicProfileAndACancelledLoginGivesNoToken)
{
    ProviderRig rig;
    Platform::Sdk::LocalFacebookLogin sdk(rig.folder.Path(), nullptr, {});
    FacebookController facebook(sdk);
    // LoginAsync is called before the rig runs its frames, so it sees an SDK that is not set up
    // yet, even though those frames follow within the same call.
    EXPECT_EQ(rig.Login(facebook).second, "Trying to login while Facebook SDK isn't initialized");
    rig.loop.RunFrames(2);
    ASSERT_TRUE(facebook.IsInitialized());
    EXPECT_EQ(sdk.Activations(), 1);
    EXPECT_EQ(rig.Login(facebook).first, sdk.UserToken());
    EXPECT_EQ(sdk.Logins().back(), std::vector<std::string>{"public_profile"});
    // Unlike Google, an Error answer here ends like a cancelled login: no token and no exception
    // text.
    for (LocalSignInAnswer answer : {LocalSignInAnswer::NoUser, LocalSignInAnswer::Error}) {
        sdk.Options().answer = answer;
        EXPECT_EQ(rig.Login(facebook), std::make_pair(std::optional<std::string>{}, std::string()));
    }
    auto request = facebook.GetLinkRequest("access");
    auto* oauth = dynamic_cast<Protocol::LoginOAuth2Request*>(request.get());
    ASSERT_NE(oauth, nullptr);
    EXPECT_EQ(oauth->accessToken, "access");
    EXPECT_EQ(oauth->Endpoint(), "/v2/account/mobile/login/oauth2/facebook");
}

TEST(FacebookController, AFailedSetUpIsLoggedAndNoLoginStarts)
{
    ProviderRig rig;
    // Created before the controller so that it is already collecting when set-up fails during the
    // frames below.
    Orvane::Testing::ErrorLines errors;
    Platform::Sdk::LocalFacebookLogin sdk(rig.folder.Path(), nullptr, {LocalSignInAnswer::SetUpFailed, "", false});
    FacebookController facebook(sdk);
    rig.loop.RunFrames(2);
    EXPECT_FALSE(facebook.IsInitialized());
    EXPECT_EQ(errors.Lines(), std::vector<std::string>{"[FacebookController] Failed to Initialize the Facebook SDK"});
    EXPECT_EQ(sdk.Activations(), 0);
    EXPECT_EQ(rig.Login(facebook).second, "Trying to login while Facebook SDK isn't initialized");
    EXPECT_TRUE(sdk.Logins().empty());
}

TEST(LoginServiceSelector, OnlyGoogleAndFacebookAreAvailableHere)
{
    ProviderRig rig;
    Platform::Sdk::LocalGoogleSignIn googleSdk(rig.folder.Path(), nullptr, {});
    Platform::Sdk::LocalFacebookLogin facebookSdk(rig.folder.Path(), nullptr, {});
    GoogleLoginService::ProcessState state;
    GoogleLoginService google(googleSdk, state, {});
    AppleLoginService apple;
    FacebookController facebook(facebookSdk);
    LoginServiceSelector selector(&google, &apple, &facebook);
    EXPECT_TRUE(selector.IsLoginServiceAvailable(LoginMethod::Google));
    EXPECT_FALSE(selector.IsLoginServiceAvailable(LoginMethod::Apple));
    EXPECT_TRUE(selector.IsLoginServiceAvailable(LoginMethod::Facebook));
    // Apple's refusal comes from the service, not from a provider, so it carries no prefix.
    EXPECT_EQ(rig.Login(apple).second, "Unsupported platform");
}

} // namespace
} // namespace Orvane::Login
