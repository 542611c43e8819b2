/*
 * Holds a single completion source that both a provider click and the closing of the popup try to
 * complete. The opener takes the task and awaits it, while the buttons have to be attached before
 * the popup starts.
 */
#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/backend/identity/LoginMethod.h"
#include "src/screens/PopupScreen.h"

#include <optional>
#include <string_view>

namespace Orvane {
class SignInButtons;
}

namespace Orvane::Login {

// Asks which provider to sign in with; the result is the provider, or none when the popup was
// closed in any other way.
class LoginMethodsPopup final : public PopupScreen {
public:
    static constexpr std::string_view ScreenType = "LoginMethodsPopup";
    static constexpr std::string_view TemplatePath = "Popups/LoginMethodsPopup";
    static constexpr std::string_view ScreenId = "login_methods_popup";
    static constexpr std::string_view TitleKey = "login_methods_title";

    // Call it before Start, which reads the pointer once; with null, no click is ever subscribed.
    // The popup does not own the buttons.
    void SetSignInButtons(SignInButtons* buttons) { _signInButtons = buttons; }

    void Awake() override;
    void Start() override;
    void ClosedByScreenManager(bool hideInstantly) override;

    Platform::Task<std::optional<LoginMethod>> ResultTask() const { return _resultCompletionSource.GetTask(); }

    static void RegisterTemplate(Platform::TemplateRegistry& templates);

private:
    SignInButtons* _signInButtons = nullptr;
    // Copies share one state, which lets ClosedByScreenManager complete the result through a local
    // copy.
    Platform::TaskCompletionSource<std::optional<LoginMethod>> _resultCompletionSource;
    // The click handler captures the popup, so its subscription is kept in the popup.
    Platform::Subscription _signInClicked;
};

} // namespace Orvane::Login
