/*
 * Runs a login as a chain of awaited steps: the provider's sign-in, the link request, the page
 * opening, and finally a profile refresh that nobody waits for. A step that yields nothing usable
 * ends the chain with a result, while exceptions pass through to the awaiting caller. Destroying
 * the flow cancels a token that the login checks after each await, before it touches a member
 * again. Logout runs without suspending.
 */
#include "src/community/login/LoginFlow.h"

#include "src/backend/identity/AuthService.h"
#include "src/backend/identity/LoginServiceSelector.h"
#include "src/backend/identity/UserProfile.h"
#include "src/community/IUgmcFacade.h"
#include "src/community/UgmcProfileService.h"

#include <utility>

namespace Orvane::Login {

LoginFlow::LoginFlow(AuthService& authService, UserProfile& userProfile, LoginServiceSelector& loginServiceSelector,
                     Ugmc::IUgmcFacade& ugmcFacade, Ugmc::UgmcProfileService& ugmcProfileService)
    : _authService(authService), _userProfile(userProfile), _loginServiceSelector(loginServiceSelector),
      _ugmcFacade(ugmcFacade), _ugmcProfileService(ugmcProfileService)
{
}

LoginFlow::~LoginFlow()
{
    _lifetime.Cancel();
}

const char* LoginFlow::ResultName(LoginResult result)
{
    // There is no default label, so a compiler can warn about an unhandled enumerator. Error and
    // any value outside the enum share the final return.
    switch (result) {
    case LoginResult::WindowClosed:
        return "WindowClosed";
    case LoginResult::Success:
        return "Success";
    case LoginResult::Error:
        break;
    }
    return "Error";
}

Platform::Task<LoginFlow::LoginResult> LoginFlow::Login(LoginMethod method, std::string analyticsScreenId,
                                                        std::string webviewOpeningSource)
{
    // Kept in the coroutine's frame, because after a suspension the flow and its _lifetime may
    // already be gone.
    const Platform::CancellationToken alive = _lifetime.Token();
    ILoginService* service = _loginServiceSelector.GetLoginService(method);
    // Both refusals come before LoginAsync, so the provider is not asked to sign in.
    if (!_authService.CanStartLogin() || service == nullptr)
        co_return LoginResult::Error;

    Platform::Task<std::optional<std::string>> signIn = service->LoginAsync();
    std::optional<std::string> token = co_await signIn;
    if (alive.IsCancellationRequested())
        co_return LoginResult::Error;
    // A missing token and an empty one both count as a closed window, and no link request is sent.
    if (!token || token->empty())
        co_return LoginResult::WindowClosed;

    Platform::Task<std::shared_ptr<Protocol::AccountInfoResource>> linking =
        _authService.LinkAccountAsync(method, std::move(*token));
    std::shared_ptr<Protocol::AccountInfoResource> accountInfo = co_await linking;
    if (alive.IsCancellationRequested())
        co_return LoginResult::Error;
    // The account is linked by now. If opening the page throws, the exception leaves Login with
    // the link and the updated profile still in place.
    _userProfile.UpdateAccountInfoExternal(std::move(accountInfo));

    Platform::Task<> opening =
        _ugmcFacade.OpenProfileUrl(std::move(analyticsScreenId), std::move(webviewOpeningSource));
    co_await opening;
    // Error here means that the flow was destroyed while the page was opening; the account stays
    // linked.
    if (alive.IsCancellationRequested())
        co_return LoginResult::Error;
    // Refreshes the cached community profile; its own failures are the cache's.
    _ugmcProfileService.RequestUserProfileAsync().Forget();
    co_return LoginResult::Success;
}

void LoginFlow::Logout()
{
    // The method is read before the credentials are deleted. Without a current method or a service
    // for it, only the provider's sign-out is skipped.
    if (std::optional<LoginMethod> method = _authService.CurrentLoginMethod())
        if (ILoginService* service = _loginServiceSelector.GetLoginService(*method))
            service->LogOut();
    _authService.DeleteLocalUserCredentials();
}

} // namespace Orvane::Login
