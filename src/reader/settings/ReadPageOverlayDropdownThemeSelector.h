/*
 * Declares the theme row of the reader's settings: a selector holding a list of swatches, each
 * pairing a toggle with the theme type it stands for. A swatch that turns on raises its event with
 * that type, and the selector keeps a list of subscriptions next to its swatches. The pointers set
 * from the template refer to scene objects and are not owned here.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "src/reader/ReadPageTheme.h"

namespace Orvane::Reader {

// Only a pointer is held here, so a forward declaration is enough; code that calls the provider
// needs its header.
class ReadPageThemeSelectorValueProvider;

// One theme swatch of the theme selector.
class ReadPageOverlayDropdownThemeSelectorItem : public Platform::Component {
public:
    // Template settings.
    void SetBackground(Platform::Image* background) { _background = background; }
    void SetToggle(Platform::Toggle* toggle) { _toggle = toggle; }

    void Init(const ReadPageTheme& theme, bool isSelected, Platform::ToggleGroup* group);
    ReadPageThemeType ThemeType() const { return _themeType; }
    Platform::Toggle* Toggle() const { return _toggle; }
    // Raised when the swatch's toggle turns on.
    Platform::Event<ReadPageThemeType>& OnThemeChanged() { return _onThemeChanged; }

    void Awake() override;

private:
    Platform::Image* _background = nullptr;
    Platform::Toggle* _toggle = nullptr;
    // Reported by ThemeType() until another type is stored.
    ReadPageThemeType _themeType = ReadPageThemeType::BlackTheme;
    Platform::Event<ReadPageThemeType> _onThemeChanged;
    Platform::Subscription _toggleChanged;
};

// A row of swatches, one per novel theme; built once, when it is created.
class ReadPageOverlayDropdownThemeSelector : public Platform::Component {
public:
    void Inject(Platform::Container& container) override;

    // Template settings.
    void SetSelectorContainer(Platform::Node* container) { _selectorContainer = container; }
    void SetSelectorItemTemplate(std::string path) { _selectorItemTemplate = std::move(path); }
    void SetSelectorToggleGroup(Platform::ToggleGroup* group) { _selectorToggleGroup = group; }
    void SetValueProvider(ReadPageThemeSelectorValueProvider* provider) { _valueProvider = provider; }

    // Same order as the provider's themes, so the swatch at index i shows the theme at index i.
    const std::vector<ReadPageOverlayDropdownThemeSelectorItem*>& Items() const { return _selectorItems; }

    // The template settings must be in place by now, so set them while the node is still inactive.
    void Awake() override;

private:
    Platform::Node* _selectorContainer = nullptr;
    std::string _selectorItemTemplate;
    Platform::ToggleGroup* _selectorToggleGroup = nullptr;
    ReadPageThemeSelectorValueProvider* _valueProvider = nullptr;
    Platform::Container* _instantiator = nullptr;
    std::vector<ReadPageOverlayDropdownThemeSelectorItem*> _selectorItems;
    std::vector<Platform::Subscription> _themeChanges;
};

} // namespace Orvane::Reader
