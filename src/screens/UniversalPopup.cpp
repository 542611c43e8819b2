/*
 * Fills the popup's empty slots on request. Each filling call checks its slot and template, notes
 * the slot in the list of shown slots, switches it on and records what was added, then returns the
 * popup for the next call. Images, rows and buttons are built by Instantiate, while the header and
 * body reuse texts already in the template. Awake hides the slots that no call has claimed, so the
 * calls may come before or after it.
 */
#include "src/screens/UniversalPopup.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"
#include "src/core/logging/Vessik.h"
#include "src/ui/buttons/MultiGraphicsButton.h"
#include "src/ui/helpers/BulletedListRow.h"

#include <algorithm>

namespace Orvane {

void UniversalPopup::Awake()
{
    auto hide = [this](Platform::Node* node) {
        // A slot in the list was set by an earlier call and must keep its state; hiding it here
        // would blank a popup that was filled before it woke.
        if (node != nullptr && std::find(_shownSlots.begin(), _shownSlots.end(), node) == _shownSlots.end())
            node->SetActive(false);
    };
    hide(_bulletedListContainer);
    hide(_headerTextLocalizer != nullptr ? &_headerTextLocalizer->GetNode() : nullptr);
    hide(_bodyTextLocalizer != nullptr ? &_bodyTextLocalizer->GetNode() : nullptr);
    hide(_buttonsContainer);
    hide(_imageContainer);
    hide(_closeButton != nullptr ? &_closeButton->GetNode() : nullptr);
}

void UniversalPopup::Show(Platform::Node* node)
{
    if (node != nullptr && !node->ActiveSelf())
        node->SetActive(true);
}

// Builds one element inside a slot. The node stays inactive while the builder adds its components
// and the container injects them, so they wake with their dependencies in place. Without a
// container the element is built but not injected.
Platform::Node* UniversalPopup::Instantiate(const Platform::TemplateRegistry::Builder& builder, Platform::Node& parent)
{
    Platform::Node& node = parent.CreateChild("Element");
    node.SetActive(false);
    builder(node);
    if (_instantiator != nullptr)
        Platform::InjectSubtree(node, *_instantiator);
    node.SetActive(true);
    return &node;
}

// Checks everything before touching the popup, so a failed call logs an error and leaves the slot
// and the record as they were. Repeated calls add further images beside the first.
UniversalPopup& UniversalPopup::AddImage(UniversalPopupImageType type)
{
    const Platform::TemplateRegistry::Builder* image = nullptr;
    if (_settingsAsset != nullptr && type == UniversalPopupImageType::Logo)
        image = &_settingsAsset->logoImage;
    else if (_settingsAsset != nullptr && type == UniversalPopupImageType::Warning)
        image = &_settingsAsset->warningImage;
    if (image == nullptr || !*image || _imageContainer == nullptr) {
        Logging::Vessik::LogError("Trying to add unknown image, or settings asset not configured", LogChannel);
        return *this;
    }
    _shownSlots.push_back(_imageContainer);
    Show(_imageContainer);
    Instantiate(*image, *_imageContainer);
    _images.push_back(type);
    return *this;
}

// Shared by header and body. A missing text slot is skipped silently, unlike a missing container,
// which is logged.
UniversalPopup& UniversalPopup::EnableText(Localization::TextLocalizer* text, std::string key,
                                           std::vector<Localization::LocPair> locPairs)
{
    if (text == nullptr)
        return *this;
    // Switched on again because an earlier not-localized call on the same text switches it off.
    text->SetAutoLocalize(true);
    text->SetLocalizationKey(key);
    text->Localize(locPairs);
    _shownSlots.push_back(&text->GetNode());
    Show(&text->GetNode());
    return *this;
}

// Writes the value straight to the label. The recorded header or body key is not touched, so
// HeaderKey and BodyKey tell only of localized texts.
UniversalPopup& UniversalPopup::EnableNotLocalizedText(Localization::TextLocalizer* text, const std::string& value)
{
    if (text == nullptr)
        return *this;
    _shownSlots.push_back(&text->GetNode());
    Show(&text->GetNode());
    // Language changes leave a text that was never a key alone.
    text->SetAutoLocalize(false);
    if (Platform::Text* label = text->TextComponent())
        label->SetText(value);
    return *this;
}

UniversalPopup& UniversalPopup::EnableHeaderText(std::string localizationKey,
                                                 std::vector<Localization::LocPair> locPairs)
{
    // Copied before the key is moved on, and recorded even when the template has no header slot.
    _headerKey = localizationKey;
    return EnableText(_headerTextLocalizer, std::move(localizationKey), std::move(locPairs));
}

UniversalPopup& UniversalPopup::EnableBodyText(std::string localizationKey, std::vector<Localization::LocPair> locPairs)
{
    _bodyKey = localizationKey;
    return EnableText(_bodyTextLocalizer, std::move(localizationKey), std::move(locPairs));
}

UniversalPopup& UniversalPopup::EnableNotLocalizedHeaderText(const std::string& text)
{
    return EnableNotLocalizedText(_headerTextLocalizer, text);
}

UniversalPopup& UniversalPopup::EnableNotLocalizedBodyText(const std::string& text)
{
    return EnableNotLocalizedText(_bodyTextLocalizer, text);
}

// Only colours the text; it does not show the slot, so the body still needs one of the Enable
// calls.
UniversalPopup& UniversalPopup::SetBodyTextColor(Platform::Color color)
{
    if (_bodyTextLocalizer != nullptr)
        _bodyTextLocalizer->SetColor(color);
    return *this;
}

// An empty list counts as an error, so the container is never shown without rows. Calls add up:
// two keys and then one more leave three rows in the order given.
UniversalPopup& UniversalPopup::AddBulletedRows(const std::vector<std::string>& localizedKeys)
{
    if (localizedKeys.empty() || _settingsAsset == nullptr || !_settingsAsset->bulletedListRow ||
        _bulletedListContainer == nullptr) {
        Logging::Vessik::LogError("Trying to add empty localized keys, or settings asset not configured", LogChannel);
        return *this;
    }
    _shownSlots.push_back(_bulletedListContainer);
    Show(_bulletedListContainer);
    for (const std::string& key : localizedKeys) {
        Platform::Node* row = Instantiate(_settingsAsset->bulletedListRow, *_bulletedListContainer);
        if (auto* view = row->GetComponent<UI::BulletedListRow>())
            view->SetText(key);
        _rows.push_back(key);
    }
    return *this;
}

// Adds one button, wires its taps and records it. An empty action with closing asked for gives a
// plain dismiss button. A template whose root lacks the button component still gets a record, with
// a null view that PressButton skips.
UniversalPopup& UniversalPopup::AddTextButton(UniversalPopupButtonType buttonType, std::string buttonLocalizationKey,
                                              std::function<void()> onButtonPressAction, bool isNeedToCloseAfterAction)
{
    const Platform::TemplateRegistry::Builder* builder = nullptr;
    if (_settingsAsset != nullptr && buttonType == UniversalPopupButtonType::YesTextButton)
        builder = &_settingsAsset->yesTextButton;
    else if (_settingsAsset != nullptr && buttonType == UniversalPopupButtonType::NoTextButton)
        builder = &_settingsAsset->noTextButton;
    if (builder == nullptr || !*builder || _buttonsContainer == nullptr) {
        Logging::Vessik::LogError("Trying to add unknown button, or settings asset not configured", LogChannel);
        return *this;
    }
    Platform::Node* node = Instantiate(*builder, *_buttonsContainer);
    auto* view = node->GetComponent<UI::TextButton>();
    if (view != nullptr && view->Button() != nullptr) {
        // The action is subscribed before the close, so it runs while the popup is still open. It
        // is copied here because the record below takes the original.
        if (onButtonPressAction)
            _buttonClicks.push_back(view->Button()->onClick.Subscribe(onButtonPressAction));
        if (isNeedToCloseAfterAction)
            _buttonClicks.push_back(view->Button()->onClick.Subscribe([this] { CloseScreen(); }));
    }
    if (view != nullptr && view->TextLocalizer() != nullptr) {
        // Must come before the record is added, which moves the key away.
        view->TextLocalizer()->SetLocalizationKey(buttonLocalizationKey);
        view->TextLocalizer()->Localize({});
    }
    _buttons.push_back(
        {buttonType, std::move(buttonLocalizationKey), std::move(onButtonPressAction), isNeedToCloseAfterAction, view});
    _shownSlots.push_back(_buttonsContainer);
    Show(_buttonsContainer);
    return *this;
}

// The slot is listed even when isActive is false: the call has decided its state, and Awake must
// not change it later.
UniversalPopup& UniversalPopup::SetActiveCloseButton(bool isActive)
{
    if (_closeButton != nullptr) {
        _shownSlots.push_back(&_closeButton->GetNode());
        _closeButton->GetNode().SetActive(isActive);
    }
    return *this;
}

UniversalPopup& UniversalPopup::SetCanBeClosedByDeepLink(bool value)
{
    _canBeClosedByDeepLink = value;
    return *this;
}

// Sends the event at once, so it belongs at the end of the chain and should be called once per
// popup.
UniversalPopup& UniversalPopup::AddAnalyticsScreenId(std::string analyticsScreenId)
{
    // The focus enter ran before the id was known, so the screen open is sent now.
    SetAnalyticsScreenId(std::move(analyticsScreenId));
    SendScreenOpenBaseEvent();
    return *this;
}

// The index follows the order of the AddTextButton calls. It goes through onClick and so runs the
// same subscriptions as a real tap; an index out of range does nothing.
void UniversalPopup::PressButton(std::size_t index)
{
    if (index < _buttons.size() && _buttons[index].view != nullptr && _buttons[index].view->Button() != nullptr)
        _buttons[index].view->Button()->onClick.Invoke();
}

} // namespace Orvane
