/*
 * Declares the newsletter screen and the set of view pointers it works on. A template builder
 * fills Views and passes it to SetViews; Start then wires the controls, and the private handlers
 * react to clicks, status changes and focus. The screen keeps no subscription status of its own
 * but asks the controller for it.
 */
#pragma once

#include "platform/render/Color.h"
#include "platform/runtime/Subscription.h"
#include "src/screens/BaseScreen.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class Button;
class InputField;
class Node;
class TemplateRegistry;
class Text;
class Toggle;
} // namespace Platform

namespace Orvane {
class ApplicationFocusDispatcher;
namespace Localization {
class TextLocalizer;
}
namespace Login {
class ILoginController;
}
} // namespace Orvane

namespace Orvane::Engagement {

class NewsletterController;

// Subscribing an address to the newsletter: one of five panels by the subscription's state.
class NewsletterScreen : public BaseScreen {
public:
    static constexpr std::string_view LogChannel = "NewsletterScreen";
    static constexpr std::string_view ScreenType = "NewsletterScreen";
    static constexpr std::string_view TemplatePath = "Screens/NewsletterScreen";
    static constexpr std::string_view ScreenId = "newsletter";
    // Type name of the screen that the sign-in button opens after this one closes.
    static constexpr std::string_view ProfileScreenType = "ProfileScreen";

    // Non-owning pointers to parts of the screen's template. The screen checks them for null
    // before use, so a template may leave parts out.
    struct Views {
        Platform::Button* closeButton = nullptr;
        Platform::Text* rewardAmountText = nullptr;
        Platform::Node* loadingContainer = nullptr;
        Platform::Node* notSignedInContainer = nullptr;
        Platform::Button* signInButton = nullptr;
        Platform::Node* subscribeContainer = nullptr;
        Platform::InputField* emailInputField = nullptr;
        Platform::Button* emailInputFieldCancelButton = nullptr;
        Platform::Toggle* spamAcceptanceToggle = nullptr;
        Platform::Button* subscribeButton = nullptr;
        Platform::Node* emailErrorIndicator = nullptr;
        Platform::Text* emailText = nullptr; // the field's text, coloured by the error
        Platform::Color normalTextColor;
        Platform::Color emailErrorTextColor;
        Platform::Node* emailConfirmationContainer = nullptr;
        Localization::TextLocalizer* confirmEmailDescription = nullptr;
        Platform::Button* changeEmailButton = nullptr;
        Platform::Button* resendButton = nullptr;
        // Colour of the address inside the confirmation text, written into its rich text tag.
        Platform::Color emailTextColor;
        Platform::Node* subscriptionActiveContainer = nullptr;
        Platform::Button* getRewardButton = nullptr;
        Platform::Button* homePageButton = nullptr;
    };

    // Must come before Start, which wires the controls once and does not notice later
    // replacements.
    void SetViews(const Views& views) { _views = views; }
    const Views& GetViews() const { return _views; }
    // The panel shown now, or null.
    Platform::Node* ActiveContainer() const;

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Registers the banner's template as well as this screen's.
    static void RegisterTemplate(Platform::TemplateRegistry& templates);

private:
    void SelectContainerToEnable();
    // Accepts null, which hides the panels without showing another.
    void EnableContainer(Platform::Node* container);
    void SetEmailErrorActive(bool active);
    void OnSignInClick();
    void OnSubscribeClick();
    void OnResendClick();
    void OnChangeEmailClick();
    void OnHomePageClick();
    void OnFocusChanged(bool hasFocus);
    // The mutually exclusive panels; a new one has to be added here to be hidden with the rest.
    std::vector<Platform::Node*> Containers() const;

    Views _views;
    NewsletterController* _newsletterController = nullptr;
    Login::ILoginController* _loginController = nullptr;
    // Null when the container has no focus dispatcher.
    ApplicationFocusDispatcher* _focusDispatcher = nullptr;
    // True from a click on change email until a valid address is submitted.
    bool _isChangingEmail = false;
    // Keeps the handlers connected; clearing it in OnDestroy disconnects them.
    std::vector<Platform::Subscription> _subscriptions;
};

} // namespace Orvane::Engagement
