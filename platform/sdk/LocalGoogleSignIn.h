#pragma once

#include "platform/sdk/IGoogleSignIn.h"
#include "platform/sdk/LocalSignInPrompt.h"

#include <filesystem>

namespace Platform {
class INativeAlerts;
}

namespace Platform::Sdk {

// Google sign-in on the desktop: the local test user of the data folder (see LocalSignInPrompt),
// asked for in a dialog of the window when configured, else answered as configured. What the
// app asked of it is counted for inspection; tokens are never written anywhere but the user file.
class LocalGoogleSignIn final : public IGoogleSignIn {
public:
    // `folder`: the data folder's SDK folder, which keeps the local user.
    LocalGoogleSignIn(const std::filesystem::path& folder, INativeAlerts* alerts, LocalSignInOptions options);

    void Initialize(GoogleSignInSettings settings, std::function<void(bool)> done) override;
    void SignIn(std::function<void(std::optional<GoogleSignInUser>)> done) override;
    void SignOut() override;

    // The token a sign-in of the local user gives.
    const std::string& UserToken() { return _prompt.UserId(); }
    LocalSignInOptions& Options() { return _prompt.Options(); }
    const GoogleSignInSettings& Settings() const { return _settings; }
    int Initializations() const { return _initializations; }
    int SignIns() const { return _signIns; }
    int SignOuts() const { return _signOuts; }

private:
    LocalSignInPrompt _prompt;
    GoogleSignInSettings _settings;
    int _initializations = 0;
    int _signIns = 0;
    int _signOuts = 0;
};

} // namespace Platform::Sdk
