/*
 * Adapts the callback style of the Facebook SDK to login tasks. The constructor readies the SDK,
 * and OnInitialized sets the flag that LoginAsync requires, either at once or from the Init
 * callback. The access token from a login can then go into GetLinkRequest.
 */
#include "src/community/login/FacebookController.h"

#include "platform/runtime/TaskCompletionSource.h"
#include "src/backend/requests/catalogue/LoginOAuth2Request.h"
#include "src/core/logging/Vessik.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Orvane {

FacebookController::FacebookController(Platform::Sdk::IFacebookLogin& sdk) : _sdk(sdk)
{
    // An SDK that is already set up gets no second Init, only the activation and the flag.
    if (_sdk.IsInitialized()) {
        OnInitialized();
        return;
    }
    try {
        // The controller lives as long as the process, as the SDK does.
        _sdk.Init([this] {
            if (_sdk.IsInitialized())
                OnInitialized();
            else
                Vessik::LogError("Failed to Initialize the Facebook SDK", LogChannel);
        });
    } catch (const std::exception& e) {
        // The exception stays inside the constructor; while the flag is false, LoginAsync fails
        // with NotInitializedMessage.
        Vessik::LogError(std::string("Exception while try to Initialize Facebook SDK: ") + e.what(), LogChannel);
    }
}

void FacebookController::OnInitialized()
{
    _sdk.ActivateApp();
    _isInitialized = true;
}

Platform::Task<std::optional<std::string>> FacebookController::LoginAsync()
{
    if (!_isInitialized)
        return Platform::Task<std::optional<std::string>>::FromException(
            std::make_exception_ptr(std::runtime_error(std::string(NotInitializedMessage))));
    Platform::TaskCompletionSource<std::optional<std::string>> source;
    std::vector<std::string> permissions{std::string(LoginPermissions)};
    // The answer may come after this function has returned, so the callback holds its own copy of
    // the source. An empty optional means no login, not an error.
    _sdk.LogInWithReadPermissions(std::move(permissions),
                                  [source](std::optional<Platform::Sdk::FacebookLoginResult> result) mutable {
                                      // A cancelled or failed login has no token: a closed window.
                                      source.TrySetResult(result ? std::move(result->accessToken) : std::nullopt);
                                  });
    return source.GetTask();
}

void FacebookController::LogOut()
{
    _sdk.LogOut();
}

std::unique_ptr<Protocol::ClientRequest<Protocol::LoginResponse>>
FacebookController::GetLinkRequest(const std::string& token)
{
    auto request =
        std::make_unique<Protocol::LoginOAuth2Request>(std::string(Protocol::LoginOAuth2Request::FacebookProvider));
    request->accessToken = token;
    return request;
}

} // namespace Orvane
