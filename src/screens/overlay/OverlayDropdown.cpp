/*
 * Runs the closed side of a drop-down: the label, the arrow and the colours, and the opening of
 * the list. A click creates the list from a template and gives it the options, the current index
 * and a callback; the list reports an index through that callback, which goes into
 * SetSelectedIndex and turns the look back to closed. Listeners hear of a choice when the index
 * really changes.
 */
#include "src/screens/overlay/OverlayDropdown.h"

#include "platform/di/Container.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/screens/UILayers.h"
#include "src/screens/overlay/OverlayDropdownOptions.h"

namespace Orvane {

void OverlayDropdown::Inject(Platform::Container& container)
{
    _instantiator = &container;
    // Layers set through SetUiLayers are kept. If the container has none either, the pointer stays
    // null and clicks do nothing.
    if (_uiLayers == nullptr)
        _uiLayers = container.TryResolve<UILayers>();
}

void OverlayDropdown::SetArrow(Platform::Image* arrow, std::shared_ptr<Platform::Sprite> downArrowSprite,
                               std::shared_ptr<Platform::Sprite> upArrowSprite)
{
    _arrow = arrow;
    _downArrowSprite = std::move(downArrowSprite);
    _upArrowSprite = std::move(upArrowSprite);
}

void OverlayDropdown::SetColors(Platform::Color offColor, Platform::Color onColor)
{
    _offColor = offColor;
    _onColor = onColor;
}

void OverlayDropdown::Awake()
{
    // The index starts at -1, so the default 0 counts as a change here: the label is filled and
    // the change event is raised during Awake.
    SetSelectedIndex(_selectedOnAwakeIndex);
    ApplyLook(false);
}

void OverlayDropdown::SetSelectedIndex(int index)
{
    // The list also reports the old index when it is closed without a choice; this check keeps
    // that from raising a change event.
    if (index == _selectedIndex)
        return;
    _selectedIndex = index;
    ShowSelection();
    _onSelectionChanged.Invoke();
}

void OverlayDropdown::ShowSelection()
{
    // An index outside the options leaves the label as it was: with three options, -1 and 3 both
    // stop here, while 2 goes on.
    if (_label == nullptr || _selectedIndex < 0 || static_cast<std::size_t>(_selectedIndex) >= _options.size())
        return;
    // The closed dropdown always names its choice by key, never by the rows' literal names.
    _label->SetLocalizationKey(_options[static_cast<std::size_t>(_selectedIndex)].nameKey);
    _label->Localize(std::vector<Localization::LocPair>{});
}

void OverlayDropdown::ApplyLook(bool open)
{
    const Platform::Color& color = open ? _onColor : _offColor;
    if (_arrow != nullptr) {
        _arrow->SetSprite(open ? _upArrowSprite : _downArrowSprite);
        _arrow->SetColor(color);
    }
    if (_label != nullptr)
        _label->SetColor(color);
    if (_upDownArrowsIcon != nullptr)
        _upDownArrowsIcon->SetColor(color);
}

void OverlayDropdown::OnPointerClick(Platform::PointerEventData&)
{
    if (_uiLayers == nullptr || _optionsTemplate.empty())
        return;
    auto* options = Platform::TemplateRegistry::Shared().Instantiate<OverlayDropdownOptions>(
        _optionsTemplate, &_uiLayers->Overlay(), true, _instantiator);
    if (options == nullptr)
        return;
    const Platform::Vector3 position =
        _optionsTemplateTargetPosition != nullptr ? _optionsTemplateTargetPosition->Position() : Transform().Position();
    // The list may outlive the dropdown (it fades out after the dropdown's screen closed).
    Platform::WeakRef<OverlayDropdown> self = WeakAs<OverlayDropdown>();
    // Runs as the list starts to close, not after its fade, and restores the closed look even when
    // the index is unchanged.
    options->Init(_options, _selectedIndex, position, [self](int index) {
        if (OverlayDropdown* dropdown = self.Get()) {
            dropdown->SetSelectedIndex(index);
            dropdown->ApplyLook(false);
        }
    });
    // Reached only once a list exists, so a failed instantiation does not leave the arrow pointing
    // up with nothing to close.
    ApplyLook(true);
}

} // namespace Orvane
