/*
 * Runs the Google and Facebook sign-ins on a manually driven loop, with and without a dialog.
 * Requests are made first and frames run afterwards, because an answer must come from the loop or
 * a button press, not from inside the call. Changing `Options()` between requests walks one object
 * through several answers, and temporary folders show which objects share a user.
 */
#include "platform/sdk/LocalGoogleSignIn.h"

#include "platform/device/TempFolder_testsupport.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/LocalFacebookLogin.h"
#include "platform/sdk/LocalNativeAlerts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Platform::Sdk {
namespace {

using Platform::Testing::TempFolder;

// The order of the members matters: the scene is built on the loop and the alerts on the scene,
// and destruction runs in reverse.
struct SignInRig {
    TempFolder folder;
    Loop loop{ClockMode::Manual};
    Scene scene{loop};
    LocalNativeAlerts alerts{scene};
};

// For sign-ins without a dialog, which must answer within two frames. An empty result means no
// user was given; `answered` is checked separately because a callback that never ran would look
// the same.
std::optional<GoogleSignInUser> SignIn(SignInRig& rig, LocalGoogleSignIn& google)
{
    std::optional<GoogleSignInUser> user;
    bool answered = false;
    google.SignIn([&](std::optional<GoogleSignInUser> given) {
        user = std::move(given);
        answered = true;
    });
    EXPECT_FALSE(answered) << "answered inside the call";
    rig.loop.RunFrames(2);
    EXPECT_TRUE(answered);
    return user;
}

TEST(LocalGoogleSignIn, HeadlessItGivesTheConfiguredAnswerWithOneUserPerDataFolder)
{
    SignInRig rig;
    LocalGoogleSignIn google(rig.folder.Path() / "sdk", nullptr, {});
    std::optional<bool> ready;
    google.Initialize({"client-id", "scheme", "http://127.0.0.1/", ""}, [&](bool ok) { ready = ok; });
    rig.loop.RunFrames(2);
    EXPECT_EQ(ready, true);
    EXPECT_EQ(google.Settings().webClientId, "client-id");

    const std::optional<GoogleSignInUser> user = SignIn(rig, google);
    ASSERT_TRUE(user);
    EXPECT_TRUE(user->errorText.empty());
    ASSERT_TRUE(user->idToken);
    EXPECT_EQ(*user->idToken, google.UserToken());
    // Another run over the same folder is the same user; another folder another one.
    LocalGoogleSignIn again(rig.folder.Path() / "sdk", nullptr, {});
    EXPECT_EQ(again.UserToken(), google.UserToken());
    TempFolder other;
    EXPECT_NE(LocalGoogleSignIn(other.Path(), nullptr, {}).UserToken(), google.UserToken());

    // When `hasUser` is false the optional itself must be empty, and the other two expectations
    // are not looked at.
    struct Case {
        LocalSignInAnswer answer;
        bool hasUser;
        const char* error;
        bool hasToken;
    };
    for (const Case c :
         {Case{LocalSignInAnswer::NoUser, false, "", false}, Case{LocalSignInAnswer::Error, true, "refused", false},
          Case{LocalSignInAnswer::UserWithoutAuthentication, true, "", false}}) {
        // The options are live, so the change counts for the next sign-in of the same object.
        google.Options().answer = c.answer;
        google.Options().errorText = "refused";
        const std::optional<GoogleSignInUser> answer = SignIn(rig, google);
        ASSERT_EQ(answer.has_value(), c.hasUser);
        if (answer) {
            EXPECT_EQ(answer->errorText, c.error);
            EXPECT_EQ(answer->idToken.has_value(), c.hasToken);
        }
    }
    // A failed set-up still calls back. `ready` is true from the first `Initialize`, so reading
    // false proves that the second callback ran.
    google.Options().answer = LocalSignInAnswer::SetUpFailed;
    google.Initialize({}, [&](bool ok) { ready = ok; });
    rig.loop.RunFrames(2);
    EXPECT_EQ(ready, false);
}

TEST(LocalGoogleSignIn, WithADialogContinuingSignsTheLocalUserInAndCancellingGivesNone)
{
    SignInRig rig;
    LocalGoogleSignIn google(rig.folder.Path(), &rig.alerts, {LocalSignInAnswer::User, "", true});
    for (const char* press : {"Cancel", "Continue"}) {
        // The outer optional tells whether the callback ran, the inner one whether it gave a user.
        // Cancel must leave the outer filled and the inner empty; Continue fills both.
        std::optional<std::optional<GoogleSignInUser>> answer;
        google.SignIn([&](std::optional<GoogleSignInUser> user) { answer = std::move(user); });
        rig.loop.RunFrames(2);
        ASSERT_NE(rig.alerts.OpenDialog(), nullptr);
        EXPECT_FALSE(answer) << "the user has not chosen yet";
        // The answer arrives during the press itself, so no frame is run before it is checked.
        ASSERT_TRUE(rig.alerts.Press(press));
        ASSERT_TRUE(answer) << press;
        EXPECT_EQ(answer->has_value(), std::string(press) == "Continue");
    }
    // Each round shows a dialog of its own, so the last log entry belongs to the Continue round.
    EXPECT_EQ(rig.alerts.Log().back().title, "Sign in with Google");
    EXPECT_EQ(rig.alerts.Log().back().labels, (std::vector<std::string>{"Cancel", "Continue"}));
}

TEST(LocalFacebookLogin, SetUpThenLoginsGiveTheLocalUsersAccessTokenOrNoneWhenCancelled)
{
    SignInRig rig;
    LocalFacebookLogin facebook(rig.folder.Path(), nullptr, {});
    bool done = false;
    facebook.Init([&] { done = true; });
    EXPECT_FALSE(facebook.IsInitialized());
    rig.loop.RunFrames(2);
    EXPECT_TRUE(done);
    EXPECT_TRUE(facebook.IsInitialized());

    struct Case {
        LocalSignInAnswer answer;
        bool cancelled;
        bool hasToken;
    };
    // `Error` gives no token but is not cancelled either, which keeps a failure apart from the
    // user's own refusal.
    for (const Case c : {Case{LocalSignInAnswer::User, false, true}, Case{LocalSignInAnswer::NoUser, true, false},
                         Case{LocalSignInAnswer::Error, false, false}}) {
        facebook.Options().answer = c.answer;
        std::optional<FacebookLoginResult> result;
        facebook.LogInWithReadPermissions({"public_profile"},
                                          [&](std::optional<FacebookLoginResult> r) { result = r; });
        rig.loop.RunFrames(2);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->cancelled, c.cancelled);
        EXPECT_EQ(result->accessToken.has_value(), c.hasToken);
        if (result->accessToken) {
            EXPECT_EQ(*result->accessToken, facebook.UserToken());
        }
    }
    // Every request is recorded, including the cancelled and the failed one.
    EXPECT_EQ(facebook.Logins().size(), 3u);

    // A failed set-up still runs `done`; only `IsInitialized` tells it from a successful one.
    LocalFacebookLogin broken(rig.folder.Path(), nullptr, {LocalSignInAnswer::SetUpFailed, "", false});
    done = false;
    broken.Init([&] { done = true; });
    rig.loop.RunFrames(2);
    EXPECT_TRUE(done);
    EXPECT_FALSE(broken.IsInitialized());
}

} // namespace
} // namespace Platform::Sdk
