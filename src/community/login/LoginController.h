/*
 * Declares the entry points through which screens ask whether an action needs a login and start a
 * login, a logout or an account deletion. The public starting calls return void while their
 * private Async counterparts return tasks, so a caller learns the outcome from its callback or
 * from the status event instead of awaiting it. One busy flag and one cancellation source belong
 * to the controller as a whole, not to a single operation.
 */
#pragma once

#include "platform/di/IInitializable.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"
#include "src/backend/identity/LoginMethod.h"
#include "src/community/ILoginController.h"
#include "src/community/login/LoginFlow.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane {
// Forward declarations are enough here because the header holds these types only by reference or
// through a shared_ptr.
class IScreenManager;
class UiBlocker;
struct LoginConfiguration;
namespace Analytics {
class IAnalyticsController;
}
namespace Config {
class GameBalanceController;
}
namespace Ugmc {
class IUgmcFacade;
}
} // namespace Orvane

namespace Orvane::Login {

class AuthService;
class UserProfile;

// Signing in for the screens: which actions want a linked login, the sign-in prompt, and the
// login, logout and account deletion, one at a time behind the UI blocker, with their failure
// popups and analytics.
class LoginController final : public ILoginController, public Platform::IInitializable {
public:
    static constexpr std::string_view LogChannel = "LoginController";
    // The same text as LoginMethodsPopup::ScreenId; the two are separate constants, so change them
    // together.
    static constexpr std::string_view LoginMethodsScreenId = "login_methods_popup";

    // Each member is a reference, so all of them must be given at construction and the objects
    // behind them must outlive the controller.
    struct Dependencies {
        IScreenManager& screenManager;
        UiBlocker& uiBlocker;
        Analytics::IAnalyticsController& analyticsController;
        Config::GameBalanceController& gameBalanceController;
        LoginFlow& loginFlow;
        UserProfile& userProfile;
        AuthService& authService;
        Ugmc::IUgmcFacade& ugmcFacade;
    };

    explicit LoginController(Dependencies dependencies);
    ~LoginController() override;
    // The busy flag belongs to one instance, so a copy could start a second operation beside the
    // first.
    LoginController(const LoginController&) = delete;
    LoginController& operator=(const LoginController&) = delete;

    void Initialize() override;

    Platform::Event<bool>& OnLoginStatusChanged() override { return _onLoginStatusChanged; }
    bool IsLoggedIn() const override;
    bool IsBotCreateLoginRequired() const override;
    bool IsContentUnlockLoginNeed(Protocol::AccessType accessType) const override;
    bool IsCurrencySpendLoginNeed(Commerce::CurrencyType currencyType) const override;
    bool IsStorePurchaseLoginNeed() const override;

    // An empty `webViewCallbackOnLogin` asks for none.
    void ShowLogInPopup(std::function<void()> hasAcceptedLoginPromptCallback, const std::string& webviewOpeningSource,
                        const std::string& webViewCallbackOnLogin) override;
    // The provider chosen in the methods popup, then its login.
    void LogIn(std::string webviewOpeningSource, std::function<void()> hasLoggedInCallback,
               std::optional<std::string> webViewCallbackOnLogin);
    // For a caller that already knows the provider; the type of the first argument picks between
    // the two overloads.
    void LogIn(LoginMethod method, std::string analyticsScreenId, std::string webviewOpeningSource,
               std::function<void()> hasLoggedInCallback);
    void LogOut();
    void DeleteAccount();

    bool IsProcessing() const { return _isProcessing; }

private:
    // What failed: the 409 row is the refusal to delete an account with a live subscription.
    enum class Operation { Login, Logout, Deletion };

    // The strings and the callback are taken by value because a coroutine keeps its parameters in
    // its own frame. A reference could dangle after the first suspension.
    Platform::Task<> LogInBySourceAsync(std::string webviewOpeningSource, std::function<void()> hasLoggedInCallback,
                                        std::optional<std::string> webViewCallbackOnLogin);
    Platform::Task<> LogInAsync(LoginMethod method, std::string analyticsScreenId, std::string webviewOpeningSource,
                                std::function<void()> hasLoggedInCallback);
    Platform::Task<> LogOutAsync();
    Platform::Task<> DeleteAccountAsync();

    bool TryStartProcessing();
    void EndProcessing();
    // An exception_ptr keeps the failure alive after the catch block has ended, which suits
    // coroutines, where co_await is not allowed inside a handler.
    void ShowFailPopup(const std::exception_ptr& exception, Operation operation);
    void ShowDeletionSuccessPopup();
    static void CloseApp();

    Dependencies _d;
    std::shared_ptr<LoginConfiguration> _loginConfig;
    bool _isProcessing = false;
    Platform::Event<bool> _onLoginStatusChanged;
    // Declared last and therefore destroyed first, while the event and the flag still exist.
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane::Login
