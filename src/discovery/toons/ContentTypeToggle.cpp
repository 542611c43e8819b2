/*
 * Provides the content types offered by the filters, the toggle for one such type, and a group
 * that keeps one toggle on. A ContentTypeToggle looks up its icons and label in the settings
 * during Init and, while enabled, passes on changes together with its content type. The group
 * listens to its toggles separately and locks the last one that is on, so the rule holds without
 * ever switching a toggle back.
 */
#include "src/discovery/toons/ContentTypeToggle.h"

#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/ui/buttons/MultiGraphicsToggle.h"
#include "src/ui/helpers/AppIcons.h"

namespace Orvane::Discovery {

// The order of the entries is the order GetAvailableTypes returns. One sprite serves both the
// normal and the pressed state.
std::shared_ptr<const ContentTypeTogglesSettings> ContentTypeTogglesSettings::Default()
{
    using Type = Protocol::ToonTypeSingle;
    const struct {
        Type type;
        std::string_view icon;
        const char* key;
    } entries[] = {{Type::Show, UI::AppIcons::Show, "tag_show"},
                   {Type::Comic, UI::AppIcons::Comic, "tag_comic"},
                   {Type::Novel, UI::AppIcons::Novel, "tag_novel"},
                   {Type::Audio, UI::AppIcons::Audio, "tag_audio"}};
    std::vector<ContentTypeToggleSettings> settings;
    for (const auto& entry : entries) {
        auto sprite = UI::AppIcons::Sprite(entry.icon);
        settings.push_back({entry.type, sprite, sprite, entry.key});
    }
    return std::make_shared<const ContentTypeTogglesSettings>(std::move(settings));
}

std::optional<ContentTypeToggleSettings> ContentTypeTogglesSettings::TryGetSettings(Protocol::ToonTypeSingle type) const
{
    for (const auto& entry : _settings)
        if (entry.contentType == type)
            return entry;
    return std::nullopt;
}

std::vector<Protocol::ToonTypeSingle> ContentTypeTogglesSettings::GetAvailableTypes() const
{
    std::vector<Protocol::ToonTypeSingle> types;
    types.reserve(_settings.size());
    for (const auto& entry : _settings)
        types.push_back(entry.contentType);
    return types;
}

// A type without settings hides the whole node, and nothing here shows it again. Otherwise the
// icon and label are set, each only if its part is present.
void ContentTypeToggle::Init(Protocol::ToonTypeSingle contentType)
{
    _contentType = contentType;
    const std::optional<ContentTypeToggleSettings> settings =
        _togglesSettings ? _togglesSettings->TryGetSettings(contentType) : std::nullopt;
    if (!settings) {
        GetNode().SetActive(false);
        return;
    }
    if (_toggle && _iconImage) {
        _toggle->SetSpriteForState(_iconImage, settings->iconNormalSprite, UI::MultigraphicState::Normal);
        _toggle->SetSpriteForState(_iconImage, settings->iconPressedSprite, UI::MultigraphicState::Pressed);
        _iconImage->SetSprite(settings->iconNormalSprite);
    }
    if (_labelTextLocalizer) {
        _labelTextLocalizer->SetLocalizationKey(settings->localizationKey);
        _labelTextLocalizer->SetAutoLocalize(true);
        _labelTextLocalizer->Localize({});
    }
}

// Sets the value without raising the change event, then applies the matching visual state in a
// separate call, so listeners do not mistake it for a user's choice.
void ContentTypeToggle::SetSelectedWithoutNotify(bool isOn)
{
    if (!_toggle)
        return;
    _toggle->SetIsOnWithoutNotify(isOn);
    _toggle->SetIsOnState(isOn);
}

// The content type is read when the event fires, so a later Init is respected. Nothing is passed
// on while the toggle is disabled.
void ContentTypeToggle::OnEnable()
{
    if (_toggle)
        _valueChanged = _toggle->onValueChanged.Subscribe(
            [this](bool isOn) { _onTagSelectionChanged.Invoke(static_cast<int>(_contentType), isOn); });
}

void ContentTypeToggle::OnDisable()
{
    _valueChanged.Reset();
}

// Refreshes the lock at once, as the new toggle changes how many are on.
void CustomToggleGroup::AddToggle(Platform::Toggle* toggle)
{
    if (!toggle)
        return;
    _toggles.push_back({toggle, toggle->onValueChanged.Subscribe([this](bool) { UpdateTogglesInteractable(); })});
    UpdateTogglesInteractable();
}

void CustomToggleGroup::RemoveToggle(Platform::Toggle* toggle)
{
    _toggles.erase(std::remove_if(_toggles.begin(), _toggles.end(),
                                  [toggle](const Entry& entry) { return entry.toggle == toggle; }),
                   _toggles.end());
}

void CustomToggleGroup::Clear()
{
    _toggles.clear();
    _isOnToggles = 0;
}

// With two toggles on, all can be pressed; switching one off leaves a count of 1, and the
// remaining one is locked. With none on, nothing is locked, so a first one can be chosen.
void CustomToggleGroup::UpdateTogglesInteractable()
{
    _isOnToggles = static_cast<int>(
        std::count_if(_toggles.begin(), _toggles.end(), [](const Entry& entry) { return entry.toggle->IsOn(); }));
    for (Entry& entry : _toggles)
        entry.toggle->SetInteractable(!(entry.toggle->IsOn() && _isOnToggles == 1));
}

} // namespace Orvane::Discovery
