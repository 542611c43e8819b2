/*
 * Fills a container with theme toggles and forwards a picked theme to the value provider. The
 * selector's Awake collects the items, pairs them with the themes by index, subscribes to each and
 * calls its Init; an item then reports its own type when its toggle turns on. The value provider
 * must be set before Awake, which otherwise leaves the selector empty.
 */
#include "src/reader/settings/ReadPageOverlayDropdownThemeSelector.h"

#include "platform/di/Container.h"
#include "src/core/util/TransformExtensions.h"
#include "src/reader/settings/ReadPageThemeSelectorValueProvider.h"

namespace Orvane::Reader {

void ReadPageOverlayDropdownThemeSelectorItem::Awake()
{
    if (_toggle != nullptr)
        _toggleChanged = _toggle->onValueChanged.Subscribe([this](bool on) {
            // Turning off is ignored, so a switch from one theme to another reports just the newly
            // chosen one.
            if (on)
                _onThemeChanged.Invoke(_themeType);
        });
}

void ReadPageOverlayDropdownThemeSelectorItem::Init(const ReadPageTheme& theme, bool isSelected,
                                                    Platform::ToggleGroup* group)
{
    _themeType = theme.type;
    if (_background != nullptr)
        _background->SetColor(theme.themeSelectorColor);
    if (_toggle != nullptr) {
        _toggle->SetGroup(group);
        // Set without notifying, since the handler from Awake would otherwise report the initial
        // selection as a pick and write the theme back.
        _toggle->SetIsOnWithoutNotify(isSelected);
    }
}

void ReadPageOverlayDropdownThemeSelector::Inject(Platform::Container& container)
{
    _instantiator = &container;
}

void ReadPageOverlayDropdownThemeSelector::Awake()
{
    _selectorItems.clear();
    if (_valueProvider == nullptr)
        return;
    const std::vector<ReadPageTheme>& themes = _valueProvider->Themes();
    TransformExtensions::EnsureEnoughItems<ReadPageOverlayDropdownThemeSelectorItem>(
        _selectorContainer, static_cast<int>(themes.size()), _instantiator, _selectorItemTemplate,
        [this](ReadPageOverlayDropdownThemeSelectorItem& item) { _selectorItems.push_back(&item); });
    const ReadPageThemeType current = _valueProvider->CurrentTheme();
    // The smaller count bounds both index accesses: with 4 themes and 3 items, 3 are filled.
    const std::size_t count = std::min(themes.size(), _selectorItems.size());
    _themeChanges.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        ReadPageOverlayDropdownThemeSelectorItem& item = *_selectorItems[i];
        item.GetNode().SetActive(true);
        _themeChanges.push_back(
            item.OnThemeChanged().Subscribe([this](ReadPageThemeType type) { _valueProvider->SetCurrentTheme(type); }));
        item.Init(themes[i], themes[i].type == current, _selectorToggleGroup);
    }
}

} // namespace Orvane::Reader
