#pragma once

#include "platform/sdk/IFacebookLogin.h"
#include "platform/sdk/LocalSignInPrompt.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Platform {
class INativeAlerts;
}

namespace Platform::Sdk {

// Facebook login on the desktop, as LocalGoogleSignIn: the local test user of the data folder,
// asked for in a dialog when configured, else answered as configured.
class LocalFacebookLogin final : public IFacebookLogin {
public:
    LocalFacebookLogin(const std::filesystem::path& folder, INativeAlerts* alerts, LocalSignInOptions options);

    bool IsInitialized() const override { return _isInitialized; }
    void Init(std::function<void()> done) override;
    void ActivateApp() override { ++_activations; }
    void LogInWithReadPermissions(std::vector<std::string> permissions,
                                  std::function<void(std::optional<FacebookLoginResult>)> done) override;
    void LogOut() override { ++_logOuts; }

    const std::string& UserToken() { return _prompt.UserId(); }
    LocalSignInOptions& Options() { return _prompt.Options(); }
    int Activations() const { return _activations; }
    int LogOuts() const { return _logOuts; }
    // The permissions of every login asked for, in order.
    const std::vector<std::vector<std::string>>& Logins() const { return _logins; }

private:
    LocalSignInPrompt _prompt;
    bool _isInitialized = false;
    int _activations = 0;
    int _logOuts = 0;
    std::vector<std::vector<std::string>> _logins;
};

} // namespace Platform::Sdk
