/*
 * Answers the login calls from a `LocalSignInPrompt`, which supplies the local user, the
 * configured options and the way answers are handed back. Set-up and login both finish through a
 * callback, and each prompt answer becomes one `FacebookLoginResult`. The requested permissions
 * are only recorded and do not affect the result.
 */
#include "platform/sdk/LocalFacebookLogin.h"

#include <memory>
#include <utility>

namespace Platform::Sdk {

LocalFacebookLogin::LocalFacebookLogin(const std::filesystem::path& folder, INativeAlerts* alerts,
                                       LocalSignInOptions options)
    : _prompt(folder / "facebook-user.txt", "Facebook", alerts, std::move(options))
{
}

void LocalFacebookLogin::Init(std::function<void()> done)
{
    // Read at the call, so changing the options before the callback runs does not alter this
    // set-up.
    const bool ready = _prompt.Options().answer != LocalSignInAnswer::SetUpFailed;
    _prompt.Later([this, done = std::move(done), ready] {
        // Set before `done` runs, so the callback already sees the login as initialized.
        _isInitialized = ready;
        if (done)
            done();
    });
}

void LocalFacebookLogin::LogInWithReadPermissions(std::vector<std::string> permissions,
                                                  std::function<void(std::optional<FacebookLoginResult>)> done)
{
    _logins.push_back(std::move(permissions));
    auto callback = std::make_shared<std::function<void(std::optional<FacebookLoginResult>)>>(std::move(done));
    _prompt.Ask([this, callback](LocalSignInAnswer answer) {
        FacebookLoginResult result;
        switch (answer) {
        case LocalSignInAnswer::User:
            result.accessToken = _prompt.UserId();
            break;
        case LocalSignInAnswer::Error:
            result.error = _prompt.Options().errorText;
            break;
        case LocalSignInAnswer::NoUser:
        case LocalSignInAnswer::SetUpFailed:
            result.cancelled = true;
            break;
        // Reports neither a token, an error nor a cancellation.
        case LocalSignInAnswer::UserWithoutAuthentication:
            break;
        }
        if (*callback)
            (*callback)(std::move(result));
    });
}

} // namespace Platform::Sdk
