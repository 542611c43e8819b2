#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Sdk {

// What a Facebook login ended with.
struct FacebookLoginResult {
    bool cancelled = false;
    std::string error;
    // Absent when the login was cancelled or failed.
    std::optional<std::string> accessToken;
};

// Facebook login of the phone. Main thread only; every callback runs once, on a later frame.
class IFacebookLogin {
public:
    virtual ~IFacebookLogin() = default;

    virtual bool IsInitialized() const = 0;
    // `done` runs when the set-up has ended; IsInitialized tells whether it succeeded.
    virtual void Init(std::function<void()> done) = 0;
    // Reports the app's activation (an app start) to Facebook.
    virtual void ActivateApp() = 0;
    // No result only when the SDK could not start a login.
    virtual void LogInWithReadPermissions(std::vector<std::string> permissions,
                                          std::function<void(std::optional<FacebookLoginResult>)> done) = 0;
    virtual void LogOut() = 0;
};

} // namespace Platform::Sdk
