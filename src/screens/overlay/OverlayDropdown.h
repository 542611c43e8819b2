/*
 * Declares the closed part of a drop-down and the option data it shares with its list. Template
 * code supplies the settings, Awake applies the starting choice, and clicks then open lists that
 * report back into SetSelectedIndex. The selected index is the one piece of state that listeners
 * read.
 */
#pragma once

#include "platform/input/EventHandlers.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"
#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"
#include "src/core/localization/TextLocalizer.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvane {

class UILayers;

// A drop-down selector: a tap opens its list of options in the overlay layer; the list reports
// the row chosen (or the old one when closed otherwise).
class OverlayDropdown : public Platform::Component, public Platform::IPointerClickHandler {
public:
    struct Option {
        std::string nameKey;
        // Shown by the list's rows when nameKey is empty.
        std::string nameValue;
        // Either icon may be null; the row then keeps the sprite its image already has.
        std::shared_ptr<Platform::Sprite> iconDefault;
        std::shared_ptr<Platform::Sprite> iconActive;
    };

    void Inject(Platform::Container& container) override;

    // Template settings.
    void SetOptions(std::vector<Option> options) { _options = std::move(options); }
    // Read once, in Awake, so a later call has no effect on the selection.
    void SetSelectedOnAwakeIndex(int index) { _selectedOnAwakeIndex = index; }
    // While the path is empty, a click opens nothing.
    void SetOptionsTemplate(std::string path) { _optionsTemplate = std::move(path); }
    // Sets where the list appears; with null it appears at the dropdown's own position.
    void SetOptionsTemplateTargetPosition(Platform::RectTransform* target) { _optionsTemplateTargetPosition = target; }
    void SetLabel(Localization::TextLocalizer* label) { _label = label; }
    void SetUpDownArrowsIcon(Platform::Image* icon) { _upDownArrowsIcon = icon; }
    void SetArrow(Platform::Image* arrow, std::shared_ptr<Platform::Sprite> downArrowSprite,
                  std::shared_ptr<Platform::Sprite> upArrowSprite);
    void SetColors(Platform::Color offColor, Platform::Color onColor);
    // Wins over the container's layers whether it is called before or after Inject, which fills
    // the pointer only when it is null.
    void SetUiLayers(UILayers* uiLayers) { _uiLayers = uiLayers; }

    int SelectedIndex() const { return _selectedIndex; }
    // Raises OnSelectionChanged, but not when the index is already the selected one.
    void SetSelectedIndex(int index);
    // Carries no index; listeners read SelectedIndex(), which is updated before the event is
    // raised.
    Platform::Event<>& OnSelectionChanged() { return _onSelectionChanged; }

    void Awake() override;
    void OnPointerClick(Platform::PointerEventData& eventData) override;

private:
    void ShowSelection();
    void ApplyLook(bool open);

    UILayers* _uiLayers = nullptr;
    Platform::Container* _instantiator = nullptr;
    // Handed to a list when it opens, so new options show in the next list and not in one already
    // open.
    std::vector<Option> _options;
    int _selectedOnAwakeIndex = 0;
    std::string _optionsTemplate;
    // This and the other raw pointers are not owned: nothing here deletes them, and they must stay
    // valid while the dropdown uses them.
    Platform::RectTransform* _optionsTemplateTargetPosition = nullptr;
    Localization::TextLocalizer* _label = nullptr;
    Platform::Image* _upDownArrowsIcon = nullptr;
    Platform::Image* _arrow = nullptr;
    std::shared_ptr<Platform::Sprite> _downArrowSprite;
    std::shared_ptr<Platform::Sprite> _upArrowSprite;
    Platform::Color _offColor{1, 1, 1, 1};
    Platform::Color _onColor{1, 1, 1, 1};
    // -1 stands for no choice yet, which makes the first valid index count as a change.
    int _selectedIndex = -1;
    Platform::Event<> _onSelectionChanged;
};

} // namespace Orvane
