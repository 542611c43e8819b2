/*
 * Runs the newsletter screen, which shows one panel at a time for the states loading, signed out,
 * not subscribed, awaiting confirmation and active. Start wires the controls and listens to the
 * controller, the login status and the app focus. Status and login events lead to
 * SelectContainerToEnable, which reads the state afresh and picks the panel. User actions send a
 * request and show the loading panel, and the controller's next state event replaces it.
 */
#include "src/engagement/newsletter/NewsletterScreen.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "src/community/ILoginController.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/core/logging/Vessik.h"
#include "src/core/startup/ApplicationFocusDispatcher.h"
#include "src/core/util/RegexUtilities.h"
#include "src/discovery/IMainScreenTabs.h"
#include "src/engagement/newsletter/NewsletterController.h"
#include "src/screens/IScreenManager.h"

#include <cstdio>

namespace Orvane::Engagement {

namespace {

// Eight uppercase hex digits in the order red, green, blue, alpha: 255, 128, 0, 255 becomes
// FF8000FF.
std::string NewsletterRgbaHex(Platform::Color color)
{
    const Platform::Color32 c = color.ToColor32();
    // Eight digits and the terminating zero.
    char text[9];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return text;
}

} // namespace

void NewsletterScreen::Inject(Platform::Container& container)
{
    BaseScreen::Inject(container);
    _newsletterController = &container.Resolve<NewsletterController>();
    _loginController = &container.Resolve<Login::ILoginController>();
    // The focus source is optional: without it the screen works but does not refresh when the app
    // regains focus.
    _focusDispatcher = container.TryResolve<ApplicationFocusDispatcher>();
}

void NewsletterScreen::Awake()
{
    BaseScreen::Awake();
    SetAnalyticsScreenId(std::string(ScreenId));
}

void NewsletterScreen::Start()
{
    BaseScreen::Start();
    // Without Inject there is nothing to show or to listen to, so no control is wired.
    if (_newsletterController == nullptr)
        return;
    // Skips buttons the template did not supply and stores each subscription until OnDestroy.
    auto onClick = [this](Platform::Button* button, std::function<void()> action) {
        if (button != nullptr)
            _subscriptions.push_back(button->onClick.Subscribe(std::move(action)));
    };
    onClick(_views.closeButton, [this] { CloseScreen(false); });
    if (_views.emailInputField != nullptr)
        _subscriptions.push_back(
            _views.emailInputField->OnSelect().Subscribe([this](const std::string&) { SetEmailErrorActive(false); }));

    _subscriptions.push_back(_newsletterController->OnStateChanged().Subscribe([this] { SelectContainerToEnable(); }));
    _subscriptions.push_back(_newsletterController->OnCoinsRewardAmountChanged().Subscribe([this](int amount) {
        if (_views.rewardAmountText != nullptr)
            _views.rewardAmountText->SetText(std::to_string(amount));
    }));
    // The amount may have arrived before this screen opened, and the event is not repeated, so the
    // current value is read as well.
    if (_views.rewardAmountText != nullptr) {
        const std::optional<int> amount = _newsletterController->CoinsRewardAmount();
        _views.rewardAmountText->SetText(amount ? std::to_string(*amount) : std::string());
    }

    onClick(_views.signInButton, [this] { OnSignInClick(); });
    if (_views.spamAcceptanceToggle != nullptr && _views.subscribeButton != nullptr) {
        // The toggle reports only changes, so the button takes its first state from the toggle
        // directly.
        _views.subscribeButton->SetInteractable(_views.spamAcceptanceToggle->IsOn());
        _subscriptions.push_back(_views.spamAcceptanceToggle->onValueChanged.Subscribe(
            [this](bool isOn) { _views.subscribeButton->SetInteractable(isOn); }));
    }
    onClick(_views.emailInputFieldCancelButton, [this] { SetEmailErrorActive(false); });
    onClick(_views.subscribeButton, [this] { OnSubscribeClick(); });
    onClick(_views.changeEmailButton, [this] { OnChangeEmailClick(); });
    onClick(_views.resendButton, [this] { OnResendClick(); });
    onClick(_views.getRewardButton, [this] { EnableContainer(_views.loadingContainer); });
    onClick(_views.homePageButton, [this] { OnHomePageClick(); });

    _subscriptions.push_back(
        _loginController->OnLoginStatusChanged().Subscribe([this](bool) { SelectContainerToEnable(); }));
    if (_focusDispatcher != nullptr)
        _subscriptions.push_back(
            _focusDispatcher->OnAppFocusChanged().Subscribe([this](bool hasFocus) { OnFocusChanged(hasFocus); }));

    // Shows what is already known at once; the refresh after it raises the state event when an
    // answer comes.
    SelectContainerToEnable();
    _newsletterController->UpdateSubscriptionStatus();
}

void NewsletterScreen::OnDestroy()
{
    // The handlers capture this, so they are dropped before the base class tears down.
    _subscriptions.clear();
    BaseScreen::OnDestroy();
}

std::vector<Platform::Node*> NewsletterScreen::Containers() const
{
    return {_views.loadingContainer, _views.notSignedInContainer, _views.subscribeContainer,
            _views.emailConfirmationContainer, _views.subscriptionActiveContainer};
}

Platform::Node* NewsletterScreen::ActiveContainer() const
{
    for (Platform::Node* container : Containers())
        if (container != nullptr && container->ActiveSelf())
            return container;
    return nullptr;
}

// The login check comes first, so a status not yet cleared by a sign-out cannot show a
// subscriber's panel. An unknown subscription, or a subscription with unknown confirmation, shows
// loading. Not subscribed shows the form whatever the confirmation says, and subscribed but
// unconfirmed shows the confirmation panel.
void NewsletterScreen::SelectContainerToEnable()
{
    const std::optional<bool> subscribed = _newsletterController->IsSubscribed();
    const std::optional<bool> confirmed = _newsletterController->IsEmailConfirmed();
    if (!_loginController->IsLoggedIn()) {
        EnableContainer(_views.notSignedInContainer);
    } else if (!subscribed || (*subscribed && !confirmed)) {
        EnableContainer(_views.loadingContainer);
    } else if (*subscribed && *confirmed) {
        EnableContainer(_views.subscriptionActiveContainer);
        if (_views.getRewardButton != nullptr)
            _views.getRewardButton->GetNode().SetActive(false);
        if (_views.homePageButton != nullptr)
            _views.homePageButton->GetNode().SetActive(true);
    } else if (*subscribed) {
        EnableContainer(_views.emailConfirmationContainer);
        if (_views.confirmEmailDescription != nullptr) {
            // Wraps the address in rich text tags for colour and bold, so the text component must
            // have rich text enabled.
            const std::string email = "<color=#" + NewsletterRgbaHex(_views.emailTextColor) + "><b>" +
                                      _newsletterController->Email() + "</b></color>";
            // Passes the text's own key back in, so the template decides the wording and only the
            // address is filled in here.
            _views.confirmEmailDescription->SetKeyAndAutoLocalize(_views.confirmEmailDescription->LocalizationKey(),
                                                                  {{"email", email}});
        }
    } else {
        EnableContainer(_views.subscribeContainer);
        SetEmailErrorActive(false);
    }
}

// Activates the given panel and hides the others. With null the others are still hidden, so no
// panel remains visible.
void NewsletterScreen::EnableContainer(Platform::Node* container)
{
    if (container != nullptr)
        container->SetActive(true);
    for (Platform::Node* other : Containers())
        if (other != nullptr && other != container)
            other->SetActive(false);
}

void NewsletterScreen::SetEmailErrorActive(bool active)
{
    if (_views.emailErrorIndicator != nullptr)
        _views.emailErrorIndicator->SetActive(active);
    if (_views.emailText != nullptr)
        _views.emailText->SetColor(active ? _views.emailErrorTextColor : _views.normalTextColor);
}

void NewsletterScreen::OnSignInClick()
{
    // Copied to a local first, so that no member is read after CloseScreen.
    IScreenManager* screens = _screenManager;
    CloseScreen(false);
    if (screens != nullptr)
        screens->CreateScreen(ProfileScreenType);
}

void NewsletterScreen::OnSubscribeClick()
{
    const std::string text = _views.emailInputField != nullptr ? _views.emailInputField->GetText() : std::string();
    // An invalid address stays in the form with the error shown, and nothing is sent.
    if (!RegexUtilities::IsValidEmail(text)) {
        SetEmailErrorActive(true);
        return;
    }
    // The edit is over, so regaining focus may refresh the status again.
    _isChangingEmail = false;
    _newsletterController->SubscribeToNewsletter(text);
    EnableContainer(_views.loadingContainer);
}

void NewsletterScreen::OnResendClick()
{
    // The parameter is taken by value, so the controller can overwrite its stored address while
    // handling this call.
    _newsletterController->SubscribeToNewsletter(_newsletterController->Email());
    EnableContainer(_views.loadingContainer);
}

void NewsletterScreen::OnChangeEmailClick()
{
    // Holds back the refresh on focus, whose answer would switch from the form back to the
    // confirmation panel while the user types.
    _isChangingEmail = true;
    EnableContainer(_views.subscribeContainer);
}

void NewsletterScreen::OnHomePageClick()
{
    auto* mainScreen = _screenManager != nullptr ? _screenManager->FindScreen<Discovery::IMainScreenTabs>() : nullptr;
    // Without a main screen there is no tab to select, so only this screen closes.
    if (mainScreen == nullptr) {
        Vessik::LogError("Main screen isn't found", LogChannel);
        CloseScreen(false);
        return;
    }
    // The tab is chosen before the screens above the main one close.
    mainScreen->SetSelectedTab(Discovery::IMainScreenTabs::Tab::Home);
    _screenManager->CloseScreensExceptMain();
}

// Refreshes only for a known subscription without a known confirmation. An empty optional differs
// from true, so an unknown subscription skips the request, while an unknown confirmation does not.
void NewsletterScreen::OnFocusChanged(bool hasFocus)
{
    if (!hasFocus || _isChangingEmail)
        return;
    // The address may just have been confirmed in the mail app.
    if (_newsletterController->IsSubscribed() == true && _newsletterController->IsEmailConfirmed() != true)
        _newsletterController->UpdateSubscriptionStatus();
}

} // namespace Orvane::Engagement
