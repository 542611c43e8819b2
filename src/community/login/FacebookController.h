/*
 * Puts Facebook sign-in behind the common login service interface and remembers whether the SDK is
 * ready for it.
 */
#pragma once

#include "platform/sdk/IFacebookLogin.h"
#include "src/community/ILoginService.h"

#include <string_view>

namespace Orvane {

// Facebook login: set up once at the process start, with the app's activation.
class FacebookController final : public Login::ILoginService {
public:
    static constexpr std::string_view LogChannel = "FacebookController";
    static constexpr std::string_view LoginPermissions = "public_profile";
    static constexpr std::string_view NotInitializedMessage = "Trying to login while Facebook SDK isn't initialized";

    explicit FacebookController(Platform::Sdk::IFacebookLogin& sdk);

    bool IsInitialized() const { return _isInitialized; }

    Platform::Task<std::optional<std::string>> LoginAsync() override;
    void LogOut() override;
    std::unique_ptr<Protocol::ClientRequest<Protocol::LoginResponse>> GetLinkRequest(const std::string& token) override;

private:
    void OnInitialized();

    // Kept by reference, so the SDK object must outlive the controller.
    Platform::Sdk::IFacebookLogin& _sdk;
    // Turns true in OnInitialized and is not reset by LogOut, so another login can follow.
    bool _isInitialized = false;
};

} // namespace Orvane
