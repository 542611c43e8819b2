/*
 * Maps the answers of a `LocalSignInPrompt` to Google sign-in results and counts the calls made.
 * `Initialize` stores the settings at once and reports readiness later through the prompt, while
 * `SignIn` asks the prompt and converts its answer. An empty optional means there was no user; a
 * present user may still carry an error or lack a token.
 */
#include "platform/sdk/LocalGoogleSignIn.h"

#include <memory>
#include <utility>

namespace Platform::Sdk {

LocalGoogleSignIn::LocalGoogleSignIn(const std::filesystem::path& folder, INativeAlerts* alerts,
                                     LocalSignInOptions options)
    : _prompt(folder / "google-user.txt", "Google", alerts, std::move(options))
{
}

void LocalGoogleSignIn::Initialize(GoogleSignInSettings settings, std::function<void(bool)> done)
{
    ++_initializations;
    _settings = std::move(settings);
    // Fixed at the call; later changes to the options do not affect this report.
    const bool ready = _prompt.Options().answer != LocalSignInAnswer::SetUpFailed;
    _prompt.Later([done = std::move(done), ready] {
        if (done)
            done(ready);
    });
}

void LocalGoogleSignIn::SignIn(std::function<void(std::optional<GoogleSignInUser>)> done)
{
    ++_signIns;
    auto callback = std::make_shared<std::function<void(std::optional<GoogleSignInUser>)>>(std::move(done));
    _prompt.Ask([this, callback](LocalSignInAnswer answer) {
        std::optional<GoogleSignInUser> user;
        switch (answer) {
        case LocalSignInAnswer::User:
            user = GoogleSignInUser{{}, _prompt.UserId()};
            break;
        case LocalSignInAnswer::Error:
            user = GoogleSignInUser{_prompt.Options().errorText, std::nullopt};
            break;
        case LocalSignInAnswer::UserWithoutAuthentication:
            // Present but without error text or token, unlike the empty optional given for
            // `NoUser`.
            user = GoogleSignInUser{};
            break;
        case LocalSignInAnswer::NoUser:
        case LocalSignInAnswer::SetUpFailed:
            break;
        }
        if (*callback)
            (*callback)(std::move(user));
    });
}

void LocalGoogleSignIn::SignOut()
{
    ++_signOuts;
}

} // namespace Platform::Sdk
