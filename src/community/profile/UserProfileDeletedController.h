#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Subscription.h"

#include <string_view>

namespace Orvane {
class IScreenManager;
namespace Login {
class AuthService;
}
namespace Network {
class Client;
}
} // namespace Orvane

namespace Orvane {

// When the back end says the account no longer exists, tells the reader once and starts the
// app again with a new ghost account.
class UserProfileDeletedController final : public Platform::IInitializable, public Platform::IDisposable {
public:
    static constexpr std::string_view ScreenId = "account_was_deleted_warning_popup";

    // `screenManager`: the start-up stack, which stands above the loading screen.
    UserProfileDeletedController(IScreenManager& screenManager, Network::Client& client,
                                 Login::AuthService& authService);

    void Initialize() override;
    void Dispose() override;

private:
    void OnAccountDeleted();
    void ReloadWithoutCredentials();

    IScreenManager& _screenManager;
    Network::Client& _client;
    Login::AuthService& _authService;
    Platform::Subscription _accountDeleted;
};

} // namespace Orvane
