#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/backend/records/ToonTypeSingle.h"

namespace Platform {
class Image;
class Sprite;
class Toggle;
} // namespace Platform
namespace Orvane::Localization {
class TextLocalizer;
}
namespace Orvane::UI {
class MultiGraphicsToggle;
}

namespace Orvane::Discovery {

// One content type the filters offer: its icons and its label's key.
struct ContentTypeToggleSettings {
    Protocol::ToonTypeSingle contentType = Protocol::ToonTypeSingle::Show;
    std::shared_ptr<Platform::Sprite> iconNormalSprite;
    std::shared_ptr<Platform::Sprite> iconPressedSprite;
    std::string localizationKey;
};

// The content types the filters offer, in the order of their toggles.
class ContentTypeTogglesSettings {
public:
    explicit ContentTypeTogglesSettings(std::vector<ContentTypeToggleSettings> settings)
        : _settings(std::move(settings))
    {
    }
    // The app's own choice: shows, comics, novels and audio stories.
    static std::shared_ptr<const ContentTypeTogglesSettings> Default();

    // The first entry of the type.
    std::optional<ContentTypeToggleSettings> TryGetSettings(Protocol::ToonTypeSingle type) const;
    std::vector<Protocol::ToonTypeSingle> GetAvailableTypes() const;

private:
    std::vector<ContentTypeToggleSettings> _settings;
};

// A content type's toggle in the filters; a type without settings shows no toggle.
class ContentTypeToggle final : public Platform::Component {
public:
    // Template settings.
    void SetParts(UI::MultiGraphicsToggle* toggle, Platform::Image* icon, Localization::TextLocalizer* label,
                  std::shared_ptr<const ContentTypeTogglesSettings> settings)
    {
        _toggle = toggle;
        _iconImage = icon;
        _labelTextLocalizer = label;
        _togglesSettings = std::move(settings);
    }

    void Init(Protocol::ToonTypeSingle contentType);
    void SetSelectedWithoutNotify(bool isOn);
    void OnEnable() override;
    void OnDisable() override;

    Protocol::ToonTypeSingle ContentType() const { return _contentType; }
    UI::MultiGraphicsToggle* Toggle() const { return _toggle; }
    // The content type as its number, and whether it is on.
    Platform::Event<int, bool>& OnTagSelectionChanged() { return _onTagSelectionChanged; }

private:
    UI::MultiGraphicsToggle* _toggle = nullptr;
    Platform::Image* _iconImage = nullptr;
    Localization::TextLocalizer* _labelTextLocalizer = nullptr;
    std::shared_ptr<const ContentTypeTogglesSettings> _togglesSettings;
    Protocol::ToonTypeSingle _contentType = Protocol::ToonTypeSingle::Show;
    Platform::Event<int, bool> _onTagSelectionChanged;
    Platform::Subscription _valueChanged;
};

// Keeps at least one of its toggles on: the only toggle on cannot be switched off.
class CustomToggleGroup final : public Platform::Component {
public:
    void AddToggle(Platform::Toggle* toggle);
    void RemoveToggle(Platform::Toggle* toggle);
    void Clear();
    void UpdateTogglesInteractable();
    int OnTogglesCount() const { return _isOnToggles; }

private:
    struct Entry {
        Platform::Toggle* toggle;
        Platform::Subscription changed;
    };
    std::vector<Entry> _toggles;
    int _isOnToggles = 0;
};

} // namespace Orvane::Discovery
