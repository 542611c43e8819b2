#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Platform::Sdk {

// What the app sets the Google sign-in up with; values of the build.
struct GoogleSignInSettings {
    std::string webClientId;
    std::string urlScheme;
    std::string redirectUri;
    std::string clientSecret;
};

// The account a sign-in ended with.
struct GoogleSignInUser {
    // Not empty when the sign-in failed.
    std::string errorText;
    // The ID token of the authentication response; absent without one.
    std::optional<std::string> idToken;
};

// Google sign-in of the phone. Main thread only; every callback runs once, on a later frame.
class IGoogleSignIn {
public:
    virtual ~IGoogleSignIn() = default;

    // Once per process; `done` gets whether the SDK is ready.
    virtual void Initialize(GoogleSignInSettings settings, std::function<void(bool)> done) = 0;
    // No user when the user closed the account choice.
    virtual void SignIn(std::function<void(std::optional<GoogleSignInUser>)> done) = 0;
    virtual void SignOut() = 0;
};

} // namespace Platform::Sdk
