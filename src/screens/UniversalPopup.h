/*
 * Declares a popup that is put together by chained calls instead of by a subclass for each
 * message. The template side sets the asset, containers and texts first, and Inject supplies the
 * container for new elements. The chained calls then fill the slots and keep a plain record beside
 * the nodes, which the read accessors return.
 */
#pragma once

#include "platform/render/Color.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/core/localization/LocPair.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/screens/PopupScreen.h"
#include "src/screens/UniversalPopupElementsAsset.h"
#include "src/ui/helpers/TextButton.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane {

// AddImage picks the template by comparing with each value, so a new value needs its own branch
// there and a template in the asset, or the call logs an error.
enum class UniversalPopupImageType { Warning = 0, Logo = 1 };
// AddTextButton chooses between two templates the same way.
enum class UniversalPopupButtonType { NoTextButton = 0, YesTextButton = 1 };

// The popup of most simple messages: empty slots for images, a header, a body, a bulleted list
// and a row of buttons, filled by chained calls right after the popup was created.
class UniversalPopup : public PopupScreen {
public:
    static constexpr std::string_view LogChannel = "UniversalPopup";
    static constexpr std::string_view ScreenType = "UniversalPopup";
    static constexpr std::string_view TemplatePath = "Popups/UniversalPopup";

    // The record of one added button. AddTextButton fills it by position, so the order of the
    // fields matters.
    struct Button {
        UniversalPopupButtonType type;
        std::string localizationKey;
        // A copy of the action; the tap itself runs the one held by the subscription.
        std::function<void()> action;
        bool closeAfterAction;
        // Null when the template's root has no UI::TextButton.
        UI::TextButton* view = nullptr;
    };

    // Must run before the first Add call, since elements built earlier would miss their
    // dependencies. The container is kept as a plain pointer and has to outlive its use here.
    void Inject(Platform::Container& container) override
    {
        PopupScreen::Inject(container);
        _instantiator = &container;
    }
    bool CanBeClosedByDeepLink() const override { return _canBeClosedByDeepLink; }
    void Awake() override;

    // The chained calls return this same popup even when they fail, so a chain never breaks off
    // halfway.
    UniversalPopup& AddImage(UniversalPopupImageType type);
    UniversalPopup& EnableHeaderText(std::string localizationKey, std::vector<Localization::LocPair> locPairs = {});
    UniversalPopup& EnableBodyText(std::string localizationKey, std::vector<Localization::LocPair> locPairs = {});
    UniversalPopup& EnableNotLocalizedHeaderText(const std::string& text);
    UniversalPopup& EnableNotLocalizedBodyText(const std::string& text);
    UniversalPopup& SetBodyTextColor(Platform::Color color);
    UniversalPopup& AddBulletedRows(const std::vector<std::string>& localizedKeys);
    UniversalPopup& AddTextButton(UniversalPopupButtonType buttonType, std::string buttonLocalizationKey,
                                  std::function<void()> onButtonPressAction, bool isNeedToCloseAfterAction);
    UniversalPopup& SetActiveCloseButton(bool isActive);
    UniversalPopup& SetCanBeClosedByDeepLink(bool value);
    UniversalPopup& AddAnalyticsScreenId(std::string analyticsScreenId);

    // What a tap on the button does: its action, then the close it asks for.
    void PressButton(std::size_t index);

    // What the calls asked for, in call order; elements that failed to be added are not listed.
    const std::vector<UniversalPopupImageType>& Images() const { return _images; }
    const std::string& HeaderKey() const { return _headerKey; }
    const std::string& BodyKey() const { return _bodyKey; }
    const std::vector<Button>& Buttons() const { return _buttons; }
    const std::vector<std::string>& BulletedRows() const { return _rows; }
    // Reads the button's own flag, whatever the state of the nodes above it.
    bool IsCloseButtonActive() const { return _closeButton != nullptr && _closeButton->GetNode().ActiveSelf(); }
    Localization::TextLocalizer* HeaderText() const { return _headerTextLocalizer; }
    Localization::TextLocalizer* BodyText() const { return _bodyTextLocalizer; }

    // Template settings.
    void SetSettingsAsset(const UniversalPopupElementsAsset* asset) { _settingsAsset = asset; }
    // Any of these may be null. The matching Add call then logs an error and adds nothing.
    void SetContainers(Platform::Node* images, Platform::Node* bulletedList, Platform::Node* buttons)
    {
        _imageContainer = images;
        _bulletedListContainer = bulletedList;
        _buttonsContainer = buttons;
    }
    // Either may be null; the Enable calls for that text then show nothing and log nothing.
    void SetTexts(Localization::TextLocalizer* header, Localization::TextLocalizer* body)
    {
        _headerTextLocalizer = header;
        _bodyTextLocalizer = body;
    }

    // The app's popup look on a template root that carries the popup (or a popup derived from it).
    static void BuildView(Platform::Node& root, UniversalPopup& popup);
    static void RegisterTemplate(Platform::TemplateRegistry& templates);

private:
    Platform::Node* Instantiate(const Platform::TemplateRegistry::Builder& builder, Platform::Node& parent);
    // Leaves an already active node alone, so filling a slot twice does not switch it on again.
    static void Show(Platform::Node* node);
    UniversalPopup& EnableText(Localization::TextLocalizer* text, std::string key,
                               std::vector<Localization::LocPair> locPairs);
    UniversalPopup& EnableNotLocalizedText(Localization::TextLocalizer* text, const std::string& value);

    // The asset, the containers and the texts are borrowed and not deleted here.
    const UniversalPopupElementsAsset* _settingsAsset = nullptr;
    Platform::Node* _imageContainer = nullptr;
    Platform::Node* _bulletedListContainer = nullptr;
    Platform::Node* _buttonsContainer = nullptr;
    Localization::TextLocalizer* _headerTextLocalizer = nullptr;
    Localization::TextLocalizer* _bodyTextLocalizer = nullptr;
    Platform::Container* _instantiator = nullptr;
    // Deep links may close the popup unless SetCanBeClosedByDeepLink turns this off.
    bool _canBeClosedByDeepLink = true;

    std::vector<UniversalPopupImageType> _images;
    std::string _headerKey;
    std::string _bodyKey;
    std::vector<std::string> _rows;
    std::vector<Button> _buttons;
    // Keeps the tap subscriptions together with the popup, since the close handler captures it.
    std::vector<Platform::Subscription> _buttonClicks;
    // Slots already filled by a call; creation hides only the others (a delayed popup wakes later).
    std::vector<const Platform::Node*> _shownSlots;
};

} // namespace Orvane
