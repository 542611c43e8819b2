#pragma once

#include "platform/sdk/IGoogleSignIn.h"
#include "src/community/ILoginService.h"

#include <string_view>

namespace Orvane::Login {

// Google sign-in. The SDK is set up once per process: the flags live in the project phase, so a
// scene reload that makes this service again does not set it up again.
class GoogleLoginService final : public ILoginService {
public:
    static constexpr std::string_view NotInitializedMessage = "Google login service isn't initialized";

    struct ProcessState {
        bool isInitializing = false;
        bool isInitialized = false;
    };

    GoogleLoginService(Platform::Sdk::IGoogleSignIn& sdk, ProcessState& state,
                       Platform::Sdk::GoogleSignInSettings settings);

    Platform::Task<std::optional<std::string>> LoginAsync() override;
    void LogOut() override;
    std::unique_ptr<Protocol::ClientRequest<Protocol::LoginResponse>> GetLinkRequest(const std::string& token) override;

    bool IsInitialized() const { return _state.isInitialized; }

private:
    Platform::Sdk::IGoogleSignIn& _sdk;
    ProcessState& _state;
};

} // namespace Orvane::Login
