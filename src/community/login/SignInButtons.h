/*
 * Declares the component that joins three provider buttons into one sign-in event. The template
 * supplies the buttons and injection the selector, and a listener subscribes to OnSignInClicked
 * without knowing the buttons.
 */
#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/backend/identity/LoginMethod.h"

#include <vector>

namespace Platform {
class Button;
}

namespace Orvane {

namespace Login {
class LoginServiceSelector;
}

// The provider buttons: only the providers this platform has are shown, Google first.
class SignInButtons : public Platform::Component {
public:
    // Must run before Awake, which reads these pointers once. A null button is skipped.
    void SetButtons(Platform::Button* google, Platform::Button* apple, Platform::Button* facebook)
    {
        _signInWithGoogleButton = google;
        _signInWithAppleButton = apple;
        _signInWithFacebookButton = facebook;
    }

    void Inject(Platform::Container& container) override;
    void Awake() override;

    // Returned by reference so that callers subscribe to the component's own event. The value sent
    // is the method of the clicked button.
    Platform::Event<Login::LoginMethod>& OnSignInClicked() { return _onSignInClicked; }

private:
    void SetUp(Platform::Button* button, Login::LoginMethod method);

    Login::LoginServiceSelector* _loginServiceSelector = nullptr;
    Platform::Button* _signInWithGoogleButton = nullptr;
    Platform::Button* _signInWithAppleButton = nullptr;
    Platform::Button* _signInWithFacebookButton = nullptr;
    Platform::Event<Login::LoginMethod> _onSignInClicked;
    // Keeps the click subscriptions made in Awake for as long as the component lives.
    std::vector<Platform::Subscription> _clicks;
};

} // namespace Orvane
