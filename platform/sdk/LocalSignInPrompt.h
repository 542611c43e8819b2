#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Task.h"

#include <filesystem>
#include <functional>
#include <string>

namespace Platform {
class INativeAlerts;
}

namespace Platform::Sdk {

// How a sign-in stand-in answers.
enum class LocalSignInAnswer {
    // The local test user, with a token.
    User,
    // The user closed the provider's window.
    NoUser,
    // The provider reports `errorText`.
    Error,
    // A user without an authentication response, so without a token.
    UserWithoutAuthentication,
    // The SDK's set-up fails.
    SetUpFailed,
};

struct LocalSignInOptions {
    LocalSignInAnswer answer = LocalSignInAnswer::User;
    std::string errorText = "The local account refused the sign-in";
    // Ask in a dialog of the window: continuing gives `answer`, cancelling no user.
    bool askInDialog = false;
};

// The local test user of a sign-in stand-in and its account choice. The user's id is made once
// per data folder and provider and kept in a file; it is the token, which the development back
// end takes as the provider's user, so the same folder always signs in to the same account.
class LocalSignInPrompt {
public:
    LocalSignInPrompt(std::filesystem::path userFile, std::string provider, INativeAlerts* alerts,
                      LocalSignInOptions options);
    ~LocalSignInPrompt();
    LocalSignInPrompt(const LocalSignInPrompt&) = delete;
    LocalSignInPrompt& operator=(const LocalSignInPrompt&) = delete;

    const std::string& UserId();
    // The answer on a later frame, or once the dialog has been answered.
    void Ask(std::function<void(LocalSignInAnswer)> answered);
    // The same answer on a later frame, without a dialog.
    void Later(std::function<void()> work);

    LocalSignInOptions& Options() { return _options; }
    const std::string& Provider() const { return _provider; }

private:
    Task<> RunLater(std::function<void()> work, CancellationToken token);

    std::filesystem::path _userFile;
    std::string _provider;
    INativeAlerts* _alerts;
    LocalSignInOptions _options;
    std::string _userId;
    CancellationTokenSource _lifetime;
};

} // namespace Platform::Sdk
