/*
 * Signs in through the Google SDK and returns its identity token as a task. Readiness is held in a
 * ProcessState shared by successive services, so one service can profit from the set-up begun by
 * another.
 */
#include "src/community/login/GoogleLoginService.h"

#include "platform/runtime/TaskCompletionSource.h"
#include "src/backend/requests/catalogue/LoginGoogleRequest.h"
#include "src/community/login/LoginServiceException.h"

#include <stdexcept>
#include <utility>

namespace Orvane::Login {

GoogleLoginService::GoogleLoginService(Platform::Sdk::IGoogleSignIn& sdk, ProcessState& state,
                                       Platform::Sdk::GoogleSignInSettings settings)
    : _sdk(sdk), _state(state)
{
    // Settings passed while a set-up is running or done are ignored.
    if (_state.isInitializing || _state.isInitialized)
        return;
    _state.isInitializing = true;
    // The state outlives every scene, so the callback may come after this service has gone.
    ProcessState* processState = &_state;
    _sdk.Initialize(std::move(settings), [processState](bool succeeded) {
        // A failed set-up leaves both flags false, so the next service made over this state tries
        // again.
        processState->isInitializing = false;
        processState->isInitialized = succeeded;
    });
}

Platform::Task<std::optional<std::string>> GoogleLoginService::LoginAsync()
{
    if (!_state.isInitialized)
        return Platform::Task<std::optional<std::string>>::FromException(
            std::make_exception_ptr(std::runtime_error(std::string(NotInitializedMessage))));
    Platform::TaskCompletionSource<std::optional<std::string>> source;
    // No user gives an empty result, as for a closed window. An error text becomes a
    // LoginServiceException, the type that LoginController recognizes for its sign-in popup.
    _sdk.SignIn([source](std::optional<Platform::Sdk::GoogleSignInUser> user) mutable {
        if (!user) {
            source.TrySetResult(std::nullopt);
            return;
        }
        if (!user->errorText.empty()) {
            source.TrySetException(std::make_exception_ptr(LoginServiceException(user->errorText)));
            return;
        }
        source.TrySetResult(std::move(user->idToken));
    });
    return source.GetTask();
}

void GoogleLoginService::LogOut()
{
    // Unlike LoginAsync, this throws straight to the caller, since there is no task to carry the
    // failure.
    if (!_state.isInitialized)
        throw std::runtime_error(std::string(NotInitializedMessage));
    _sdk.SignOut();
}

std::unique_ptr<Protocol::ClientRequest<Protocol::LoginResponse>>
GoogleLoginService::GetLinkRequest(const std::string& token)
{
    auto request = std::make_unique<Protocol::LoginGoogleRequest>();
    request->idToken = token;
    return request;
}

} // namespace Orvane::Login
