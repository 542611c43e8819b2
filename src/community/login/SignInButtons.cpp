/*
 * Shows the sign-in buttons whose provider is available and turns their clicks into one event
 * carrying the login method. Injection has to come before Awake, which does the set-up for the
 * three buttons.
 */
#include "src/community/login/SignInButtons.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "src/backend/identity/LoginServiceSelector.h"

namespace Orvane {

void SignInButtons::Inject(Platform::Container& container)
{
    _loginServiceSelector = &container.Resolve<Login::LoginServiceSelector>();
}

void SignInButtons::Awake()
{
    SetUp(_signInWithGoogleButton, Login::LoginMethod::Google);
    SetUp(_signInWithAppleButton, Login::LoginMethod::Apple);
    SetUp(_signInWithFacebookButton, Login::LoginMethod::Facebook);
    // Moves the node to the front of its parent, so the order does not depend on how the template
    // created the rows.
    if (_signInWithGoogleButton != nullptr)
        _signInWithGoogleButton->GetNode().SetAsFirstSibling();
}

void SignInButtons::SetUp(Platform::Button* button, Login::LoginMethod method)
{
    if (button == nullptr)
        return;
    // Without a selector no provider counts as available, so the button is hidden.
    button->GetNode().SetActive(_loginServiceSelector != nullptr &&
                                _loginServiceSelector->IsLoginServiceAvailable(method));
    // The method is captured by value, because the callback runs long after this call has
    // returned.
    _clicks.push_back(button->onClick.Subscribe([this, method] { _onSignInClicked.Invoke(method); }));
}

} // namespace Orvane
