/*
 * Runs login, logout and account deletion one at a time, and tells whether an action requires a
 * login first. Each flow takes the shared _isProcessing guard, blocks the UI, awaits the backend,
 * shows a popup on failure and then releases the guard. A login without a given method first asks
 * for one in a popup. Each coroutine takes a token from _lifetime before its first await and gives
 * up without touching members if the controller has gone meanwhile. Initialize has to come before
 * the login requirement checks, which answer false while there is no configuration.
 */
#include "src/community/login/LoginController.h"

#include "src/backend/client/NetworkException.h"
#include "src/backend/identity/AuthService.h"
#include "src/backend/identity/UserProfile.h"
#include "src/community/IUgmcFacade.h"
#include "src/community/login/LoginMethodsPopup.h"
#include "src/community/login/LoginServiceException.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/records/LoginConfiguration.h"
#include "src/core/logging/Vessik.h"
#include "src/core/startup/ApplicationHelper.h"
#include "src/engagement/EventParameterListPool.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/screens/IScreenManager.h"
#include "src/screens/UiBlocker.h"
#include "src/screens/UniversalPopup.h"

#include <utility>
#include <vector>

namespace Orvane::Login {

namespace {

// The status of a back-end failure; 0 for any other exception.
int StatusOf(const std::exception_ptr& exception)
{
    // ShowFailPopup passes the inner exception here even when there is none, and rethrowing a null
    // pointer is undefined.
    if (!exception)
        return 0;
    try {
        std::rethrow_exception(exception);
    } catch (const Network::NetworkException& network) {
        return network.statusCode;
    } catch (...) {
        return 0;
    }
}

// The exception that a failure wraps directly, if any.
std::exception_ptr InnerOf(const std::exception_ptr& exception)
{
    // Unwraps one level only. The argument must not be null; ShowFailPopup calls this only after
    // checking that.
    try {
        std::rethrow_exception(exception);
    } catch (const Network::NetworkException& network) {
        return network.InnerException();
    } catch (const LoginServiceException& login) {
        return login.InnerException();
    } catch (const std::nested_exception& nested) {
        return nested.nested_ptr();
    } catch (...) {
        return nullptr;
    }
}

bool IsLoginServiceFailure(const std::exception_ptr& exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (const LoginServiceException&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Rethrowing is the way to get at the text of a stored exception. The pointer must not be null;
// the last handler covers thrown types that are not derived from std::exception.
std::string DescribeException(const std::exception_ptr& exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// One result per event: a later one (a failure after the flow's answer) replaces the earlier.
void SetLoginResult(std::vector<Analytics::EventParameter>& parameters, LoginFlow::LoginResult result)
{
    Analytics::EnumValue value{static_cast<std::int64_t>(result), LoginFlow::ResultName(result)};
    for (Analytics::EventParameter& parameter : parameters)
        if (parameter.key == "login_result") {
            // The value is moved only on the way out, so it is still whole for the append below
            // when no entry matches.
            parameter.value = std::move(value);
            return;
        }
    parameters.emplace_back("login_result", std::move(value));
}

} // namespace

LoginController::LoginController(Dependencies dependencies) : _d(dependencies) { }

LoginController::~LoginController()
{
    // Cancelling comes first, so a flow that resumes later stops at its check. Such a flow skips
    // EndProcessing, which is why the UI block is lifted here.
    _lifetime.Cancel();
    if (_isProcessing)
        _d.uiBlocker.Unblock(this);
}

void LoginController::Initialize()
{
    _loginConfig = _d.gameBalanceController.GetConfig<LoginConfiguration>(FirebaseNames::LoginConfiguration);
    // A record that cannot be read asks for what the shipped defaults ask for.
    if (!_loginConfig)
        _loginConfig = std::make_shared<LoginConfiguration>();
}

bool LoginController::IsLoggedIn() const
{
    // A missing token and an empty one both mean that nobody is logged in.
    std::optional<std::string> token = _d.authService.BackendToken();
    return token && !token->empty();
}

bool LoginController::IsBotCreateLoginRequired() const
{
    return !IsLoggedIn() && _loginConfig && _loginConfig->isBotCreateLoginRequired;
}

bool LoginController::IsContentUnlockLoginNeed(Protocol::AccessType accessType) const
{
    // A logged-in user is never asked again, whatever the configuration says.
    if (IsLoggedIn() || !_loginConfig)
        return false;
    switch (accessType) {
    case Protocol::AccessType::Coins:
        return _loginConfig->isCoinsUnlockLoginRequired;
    case Protocol::AccessType::DailyPass:
        return _loginConfig->isDailyPassUnlockLoginRequired;
    case Protocol::AccessType::AddPass:
        return _loginConfig->isAdPassUnlockLoginRequired;
    }
    // Reached by an access type without a setting of its own, for which a login is required.
    return true;
}

// Uses the same coin and ad pass settings as content unlocking, so both checks agree for these two
// currencies.
bool LoginController::IsCurrencySpendLoginNeed(Commerce::CurrencyType currencyType) const
{
    if (IsLoggedIn() || !_loginConfig)
        return false;
    switch (currencyType) {
    case Commerce::CurrencyType::Coins:
        return _loginConfig->isCoinsUnlockLoginRequired;
    case Commerce::CurrencyType::AdPass:
        return _loginConfig->isAdPassUnlockLoginRequired;
    }
    // As with content, a currency without a setting requires a login.
    return true;
}

bool LoginController::IsStorePurchaseLoginNeed() const
{
    return !IsLoggedIn() && _loginConfig && _loginConfig->isShopPurchaseLoginRequired;
}

// Only asks whether to sign in; the proceed button starts the real flow. The callback does not run
// when the prompt is accepted: it is passed along as hasLoggedInCallback and runs once a login has
// left a backend token.
void LoginController::ShowLogInPopup(std::function<void()> hasAcceptedLoginPromptCallback,
                                     const std::string& webviewOpeningSource, const std::string& webViewCallbackOnLogin)
{
    UniversalPopup* popup = _d.screenManager.CreateScreen<UniversalPopup>();
    if (popup == nullptr)
        return;
    // An empty string means that there is no page to return to, which the later steps expect as an
    // empty optional.
    std::optional<std::string> callbackUrl;
    if (!webViewCallbackOnLogin.empty())
        callbackUrl = webViewCallbackOnLogin;
    // The button is pressed after this function has returned, so the lambda keeps its own copies
    // of the strings and the callback.
    auto proceed = [this, callback = std::move(hasAcceptedLoginPromptCallback), webviewOpeningSource, callbackUrl] {
        LogIn(webviewOpeningSource, callback, callbackUrl);
    };
    popup->SetActiveCloseButton(true)
        .AddImage(UniversalPopupImageType::Warning)
        .EnableHeaderText("sign_in_btn")
        .EnableBodyText("sign_in_desc")
        .AddTextButton(UniversalPopupButtonType::YesTextButton, "proceed_btn", std::move(proceed), true)
        .AddAnalyticsScreenId("sign_in_popup");
}

void LoginController::LogIn(std::string webviewOpeningSource, std::function<void()> hasLoggedInCallback,
                            std::optional<std::string> webViewCallbackOnLogin)
{
    // Nobody awaits the task, so the coroutine takes its arguments by value and deals with a
    // failed popup answer itself.
    LogInBySourceAsync(std::move(webviewOpeningSource), std::move(hasLoggedInCallback),
                       std::move(webViewCallbackOnLogin))
        .Forget();
}

Platform::Task<> LoginController::LogInBySourceAsync(std::string webviewOpeningSource,
                                                     std::function<void()> hasLoggedInCallback,
                                                     std::optional<std::string> webViewCallbackOnLogin)
{
    // Taken before the first await, because afterwards _lifetime may no longer exist; the token in
    // the coroutine's frame can still be asked.
    const Platform::CancellationToken alive = _lifetime.Token();
    auto* popup = _d.screenManager.CreateScreen<LoginMethodsPopup>();
    if (popup == nullptr)
        co_return;
    Platform::Task<std::optional<LoginMethod>> choice = popup->ResultTask();
    std::optional<LoginMethod> method;
    try {
        method = co_await choice;
    } catch (...) {
        // The popup went without an answer (a reload): nothing was chosen.
        co_return;
    }
    // Cancellation is tested before any member is used. An empty method means that the popup was
    // answered without a choice.
    if (alive.IsCancellationRequested() || !method)
        co_return;
    // Handed over only after a method is chosen, so a dismissed popup leaves the facade's page as
    // it was, and before the login starts, so it is in place when the login completes.
    _d.ugmcFacade.SetCallbackOnLoginUrl(std::move(webViewCallbackOnLogin));
    LogIn(*method, std::string(LoginMethodsScreenId), std::move(webviewOpeningSource), std::move(hasLoggedInCallback));
}

void LoginController::LogIn(LoginMethod method, std::string analyticsScreenId, std::string webviewOpeningSource,
                            std::function<void()> hasLoggedInCallback)
{
    LogInAsync(method, std::move(analyticsScreenId), std::move(webviewOpeningSource), std::move(hasLoggedInCallback))
        .Forget();
}

// Sends login_initiated, runs the flow and sends login_result with the same parameter list,
// extended by the result. A failure may come as an Error result or as an exception; both end in a
// popup and an Error in the event.
Platform::Task<> LoginController::LogInAsync(LoginMethod method, std::string analyticsScreenId,
                                             std::string webviewOpeningSource,
                                             std::function<void()> hasLoggedInCallback)
{
    const Platform::CancellationToken alive = _lifetime.Token();
    // A request made while another operation runs ends here without a popup, an event or a call to
    // the callback.
    if (!TryStartProcessing())
        co_return;
    // The lease must live as long as the reference to its list, which is used again for the last
    // event after the await.
    Analytics::EventParameterListPool::Lease lease;
    std::vector<Analytics::EventParameter>& parameters = lease.List();
    std::exception_ptr failure;
    try {
        // Copied here because the same string is moved into the login call below.
        parameters.emplace_back("screen_id", analyticsScreenId);
        _d.analyticsController.SendEvent("login_initiated", parameters);
        Platform::Task<LoginFlow::LoginResult> login =
            _d.loginFlow.Login(method, std::move(analyticsScreenId), std::move(webviewOpeningSource));
        const LoginFlow::LoginResult result = co_await login;
        // Leaves without EndProcessing: the destructor has already lifted the block, and the
        // members are gone.
        if (alive.IsCancellationRequested())
            co_return;
        SetLoginResult(parameters, result);
        if (result == LoginFlow::LoginResult::Error) {
            // There is no exception to judge by, so the general popup is shown.
            ShowFailPopup(nullptr, Operation::Login);
        } else if (IsLoggedIn()) {
            // Reached only with a token in place, so a login that was given up changes nothing.
            // Listeners hear of the change before the callback runs. Both are inside the try
            // block: if one throws, the failure path below shows a popup and replaces the result
            // with Error.
            _onLoginStatusChanged.Invoke(IsLoggedIn());
            if (hasLoggedInCallback)
                hasLoggedInCallback();
        }
    } catch (...) {
        // Only stored at this point, so the cancellation check comes before the log, the popup and
        // other uses of members.
        failure = std::current_exception();
    }
    if (alive.IsCancellationRequested())
        co_return;
    if (failure) {
        Vessik::LogError("Handled exception while logging into " + std::string(LoginMethodName(method)) + ": \n" +
                             DescribeException(failure),
                         LogChannel);
        ShowFailPopup(failure, Operation::Login);
        SetLoginResult(parameters, LoginFlow::LoginResult::Error);
    }
    // The guard is freed before the event goes out, on success and failure alike.
    EndProcessing();
    _d.analyticsController.SendEvent("login_result", parameters);
}

void LoginController::LogOut()
{
    LogOutAsync().Forget();
}

// Moves the user to a ghost account, either the existing one or a new one. The backend is asked
// before the local logout in both branches, so a failed request leaves the user logged in and
// shows the popup.
Platform::Task<> LoginController::LogOutAsync()
{
    const Platform::CancellationToken alive = _lifetime.Token();
    if (!TryStartProcessing())
        co_return;
    _d.analyticsController.SendEvent("user_logout");
    std::exception_ptr failure;
    try {
        if (_d.authService.HasSeparateGhostId()) {
            // The ghost's own token is passed, since the logged-in account is still current at
            // this moment.
            Platform::Task<std::shared_ptr<Protocol::GetInfoResponseV2>> ghost =
                _d.userProfile.SendAccountInfoRequestAsync({}, false, _d.authService.GhostToken());
            std::shared_ptr<Protocol::GetInfoResponseV2> response = co_await ghost;
            if (alive.IsCancellationRequested())
                co_return;
            _d.loginFlow.Logout();
            // Without a response the profile gets a null record.
            _d.userProfile.UpdateAccountInfoExternal(response ? response->data : nullptr);
        } else {
            Platform::Task<std::shared_ptr<Protocol::CreateGhostResponseV2>> creation =
                _d.authService.SendCreateGhostRequest();
            std::shared_ptr<Protocol::CreateGhostResponseV2> response = co_await creation;
            if (alive.IsCancellationRequested())
                co_return;
            _d.loginFlow.Logout();
            _d.authService.ApplyCreateGhostResponse(*response);
        }
        // Sent after the new identity is applied, with the state read afresh, so listeners see the
        // outcome and not the intention.
        _onLoginStatusChanged.Invoke(IsLoggedIn());
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.IsCancellationRequested())
        co_return;
    if (failure) {
        Vessik::LogError("Error while logout: " + DescribeException(failure), LogChannel);
        ShowFailPopup(failure, Operation::Logout);
    }
    EndProcessing();
}

void LoginController::DeleteAccount()
{
    DeleteAccountAsync().Forget();
}

// Uses the same guard as login and logout, so an account cannot be deleted in the middle of
// either. Success raises no login status change; the popup offers to close the app instead.
Platform::Task<> LoginController::DeleteAccountAsync()
{
    const Platform::CancellationToken alive = _lifetime.Token();
    if (!TryStartProcessing())
        co_return;
    _d.analyticsController.SendEvent("account_delete_initiated");
    std::exception_ptr failure;
    try {
        Platform::Task<> deletion = _d.authService.DeleteAccountThrowsAsync();
        co_await deletion;
        if (alive.IsCancellationRequested())
            co_return;
        ShowDeletionSuccessPopup();
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.IsCancellationRequested())
        co_return;
    if (failure) {
        Vessik::LogError("An error occurred when deleting your account: " + DescribeException(failure), LogChannel);
        ShowFailPopup(failure, Operation::Deletion);
    }
    EndProcessing();
}

// A true answer obliges the caller to reach EndProcessing, unless the controller is destroyed
// first. A false answer leaves guard and block to the operation that holds them.
bool LoginController::TryStartProcessing()
{
    if (_isProcessing)
        return false;
    _isProcessing = true;
    _d.uiBlocker.Block(this, std::string(LogChannel));
    return true;
}

void LoginController::EndProcessing()
{
    if (!_isProcessing)
        return;
    _isProcessing = false;
    // The block is keyed by this controller, so the same pointer must be given to Block and
    // Unblock.
    _d.uiBlocker.Unblock(this);
}

// Picks the texts by the kind of failure, and the order of the tests matters. A login service
// failure gets the sign-in row even if it wraps a 503. A 409 means an active subscription only
// during deletion; during login it falls to the general row. A 503 counts whether it is the
// failure itself or wrapped directly inside it.
void LoginController::ShowFailPopup(const std::exception_ptr& exception, Operation operation)
{
    struct Row {
        const char* header;
        const char* body;
        const char* button;
        const char* screenId;
    };
    static constexpr Row General{"oops_popup", "no_connection_popup", "ok_btn", "error_popup"};
    static constexpr Row SignIn{"signin_error_title", "signin_error_subtitle", "ok_btn", "error_popup"};
    static constexpr Row Subscription{"cant_delete_subsc_title", "cant_delete_subsc_subtitle", "got_it_btn",
                                      "account_delete_warning_subscription_active_popup"};
    static constexpr Row Unavailable{"server_unavailable_title", "server_unavailable_subtitle", "got_it_btn",
                                     "service_unavailable_popup"};
    // Stays in force for a null exception and for statuses without a row, such as 500.
    Row row = General;
    if (exception) {
        const int status = StatusOf(exception);
        const std::exception_ptr inner = InnerOf(exception);
        if (IsLoginServiceFailure(exception))
            row = SignIn;
        else if (status == 409 && operation == Operation::Deletion)
            row = Subscription;
        else if (status == 503 || StatusOf(inner) == 503)
            row = Unavailable;
    }
    UniversalPopup* popup = _d.screenManager.CreateScreen<UniversalPopup>();
    if (popup == nullptr)
        return;
    popup->AddImage(UniversalPopupImageType::Warning)
        .EnableHeaderText(row.header)
        .EnableBodyText(row.body)
        .AddTextButton(UniversalPopupButtonType::YesTextButton, row.button, nullptr, true)
        .AddAnalyticsScreenId(row.screenId);
}

void LoginController::ShowDeletionSuccessPopup()
{
    UniversalPopup* popup = _d.screenManager.CreateScreen<UniversalPopup>();
    if (popup == nullptr)
        return;
    // The only button added here closes the app, so the session does not go on with the deleted
    // account once it is pressed.
    popup->AddImage(UniversalPopupImageType::Warning)
        .EnableHeaderText("delete_account_done_title")
        .EnableBodyText("delete_account_done_subtitle")
        .AddTextButton(UniversalPopupButtonType::YesTextButton, "ok_btn", &LoginController::CloseApp, false)
        .AddAnalyticsScreenId("account_delete_success_popup");
}

// Used as a plain callback without an object, so the button does not depend on the controller.
void LoginController::CloseApp()
{
    ApplicationHelper::CloseApp();
}

} // namespace Orvane::Login
