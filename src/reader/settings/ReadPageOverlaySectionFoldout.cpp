/*
 * Runs a foldable settings section whose rows mirror the options of a value provider on the same
 * node. Start builds the rows, measures the folded and unfolded heights and scrolls to the current
 * value; flipping the header toggle then animates between those two heights. A picked row writes
 * its key to the provider and folds the section through the same toggle, so opening and closing
 * take one path. Updates from the provider refresh the label and the rows.
 */
#include "src/reader/settings/ReadPageOverlaySectionFoldout.h"

#include <algorithm>

#include "platform/di/Container.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/TweenBindings.h"
#include "src/core/logging/Vessik.h"
#include "src/core/util/TransformExtensions.h"
#include "src/reader/settings/ReadPageOverlayOption.h"
#include "src/ui/ScrollRectExtensions.h"

namespace Orvane::Reader {

void ReadPageOverlaySectionFoldout::Inject(Platform::Container& container)
{
    _instantiator = &container;
}

void ReadPageOverlaySectionFoldout::SetStates(State folded, State unfolded)
{
    _foldedState = folded;
    _unfoldedState = unfolded;
}

void ReadPageOverlaySectionFoldout::Awake()
{
    _rectTransform = &Transform();
    _settingDropdownValueProvider = GetComponent<IReadPageScreenSettingDropdownValueProvider>();
    // Held from Awake on, unlike the toggle subscription, so provider updates are also handled
    // while the section is disabled.
    if (_settingDropdownValueProvider != nullptr)
        _providerUpdate = _settingDropdownValueProvider->SubscribeOnUpdate([this] {
            RefreshValueLabel();
            RebuildOptions();
        });
    if (_optionsScrollRect != nullptr) {
        _optionsScrollRectTransform = &_optionsScrollRect->Transform();
        _optionsViewportRectTransform = _optionsScrollRect->Viewport();
        _optionsContentRectTransform = _optionsScrollRect->Content();
    }
    _options.clear();
}

void ReadPageOverlaySectionFoldout::Start()
{
    _started = true;
    // The order matters: the heights count the active rows made here, and focusing needs both the
    // selected row and the scroll flag that these two calls set.
    RebuildOptions();
    CalculateHeights();
    RefreshValueLabel();
    FocusOnCurrentValue();
    ApplyState(_selected ? _unfoldedState : _foldedState);
}

void ReadPageOverlaySectionFoldout::OnEnable()
{
    if (_toggle != nullptr)
        _toggleChanged = _toggle->onValueChanged.Subscribe([this](bool on) { OnToggleChanged(on); });
    // Until Start has run, the set-up is left to it; later enables bring rows, heights and label
    // up to date.
    if (_started) {
        RebuildOptions();
        CalculateHeights();
        RefreshValueLabel();
    }
}

void ReadPageOverlaySectionFoldout::OnDisable()
{
    _toggleChanged.Reset();
}

void ReadPageOverlaySectionFoldout::OnDestroy()
{
    _optionSubscriptions.clear();
    _options.clear();
}

void ReadPageOverlaySectionFoldout::Fold()
{
    if (_selected && _toggle != nullptr)
        _toggle->SetIsOn(false);
}

void ReadPageOverlaySectionFoldout::RebuildOptions()
{
    if (_settingDropdownValueProvider == nullptr || _optionsLayout == nullptr)
        return;
    const std::vector<ReadPageSettingOption>& values = _settingDropdownValueProvider->GetValues();
    // Rows handed to the callback are collected in _options in order, and the loop below pairs
    // them with the values by index.
    TransformExtensions::EnsureEnoughItems<ReadPageOverlayOption>(
        &_optionsLayout->GetNode(), static_cast<int>(values.size()), _instantiator, _optionTemplate,
        [this](ReadPageOverlayOption& option) {
            _options.push_back(&option);
            _optionSubscriptions.push_back(option.OnOptionSelected().Subscribe(
                [this](const std::string& key, ReadPageOverlayOption& selected) { OnOptionSelected(key, selected); }));
        });
    // A row left over from an earlier, longer list must not stand for the current value.
    _selectedOption = nullptr;
    const std::string current = _settingDropdownValueProvider->GetValue();
    // With 4 values and 6 rows kept from a longer list, the first 4 rows are filled and the other
    // 2 are left alone by this loop.
    const std::size_t count = std::min(values.size(), _options.size());
    for (std::size_t i = 0; i < count; ++i) {
        ReadPageOverlayOption& option = *_options[i];
        option.GetNode().SetActive(true);
        option.Init(values[i].Key, values[i].Label, _toogleGroup);
        const bool selected = values[i].Key == current;
        // Silent, so a rebuild doesn't write the value back to the provider through
        // OnOptionSelected.
        option.SetSelected(selected);
        if (selected)
            _selectedOption = &option;
    }
}

// Works out the unfolded height from the rows that are active. With a limit of 7, 9 rows of 40,
// padding 10 and 10, spacing 5 and bottom padding 24, the rows and padding give 300, the half row
// 20 and the six gaps 30, so the list is 374 high; a header of 60 makes the section 434.
void ReadPageOverlaySectionFoldout::CalculateHeights()
{
    if (!_calculateRect || _optionsLayout == nullptr || _rectTransform == nullptr)
        return;
    _foldedHeight = _rectTransform->SizeDelta().y;
    const Platform::Node& container = _optionsLayout->GetNode();
    const Platform::RectOffset& padding = _optionsLayout->Padding();
    float height = padding.top + padding.bottom;
    int counted = 0;
    int activeRows = 0;
    for (const auto& child : container.Children()) {
        // Rows made ahead of need stay hidden; they neither show nor make the list scroll.
        if (!child->ActiveSelf())
            continue;
        ++activeRows;
        if (counted < _maxItemsCount) {
            height += child->Transform().SizeDelta().y;
            ++counted;
        } else if (activeRows == _maxItemsCount + 1 && _isHalfItemHeightAddIfScrollEnabled) {
            // Only the first row past the limit adds half its height, so it shows cut in half
            // below the full ones.
            height += child->Transform().SizeDelta().y / 2.0f;
        }
    }
    height = _bottomPadding + height + _optionsLayout->Spacing() * static_cast<float>(counted - 1);
    _unfoldedHeight = height + _foldedHeight;
    // Seven rows with a limit of 7 fit; an eighth turns scrolling on.
    _scrollEnabled = _maxItemsCount < activeRows;
    if (_optionsScrollRect != nullptr)
        _optionsScrollRect->SetEnabled(_scrollEnabled);
    if (_optionsScrollRectTransform != nullptr)
        _optionsScrollRectTransform->SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Vertical, height);
    if (_optionsViewportRectTransform != nullptr) {
        _optionsViewportRectTransform->SetAnchorMin({0, 0});
        _optionsViewportRectTransform->SetAnchorMax({1, 1});
    }
    if (_optionsContentRectTransform != nullptr) {
        _optionsContentRectTransform->SetAnchorMin({0, 1});
        _optionsContentRectTransform->SetAnchorMax({1, 1});
    }
}

void ReadPageOverlaySectionFoldout::RefreshValueLabel()
{
    if (_settingDropdownValueProvider == nullptr || _valueField == nullptr)
        return;
    const std::string current = _settingDropdownValueProvider->GetValue();
    // When no option has the current key, the label keeps its earlier text.
    for (const ReadPageSettingOption& option : _settingDropdownValueProvider->GetValues()) {
        if (option.Key == current) {
            _valueField->SetText(option.Label);
            break;
        }
    }
    if (_disableIfEmpty && _toggle != nullptr)
        _toggle->SetInteractable(!_valueField->GetText().empty());
}

void ReadPageOverlaySectionFoldout::FocusOnCurrentValue()
{
    if (!_scrollEnabled)
        return;
    // Scrolling means there are rows, so a missing selection is logged and the scroll position
    // left as it is.
    if (_selectedOption == nullptr) {
        Vessik::LogError("Unexpected selected option is null", std::string(LogChannel) + GetNode().Name());
        return;
    }
    // Scrolls to the row before the selected one, so that the choice appears with a neighbour
    // above it: index 3 brings row 2 to the top, index 0 brings itself.
    const auto found = std::find(_options.begin(), _options.end(), _selectedOption);
    ReadPageOverlayOption* previous =
        found != _options.begin() && found != _options.end() ? *(found - 1) : _options.front();
    const float topPadding = _optionsLayout != nullptr ? _optionsLayout->Padding().top : 0.0f;
    UI::ScrollRectExtensions::ScrollElementToTop(_optionsScrollRect, previous->RectTransform(), -topPadding);
}

void ReadPageOverlaySectionFoldout::ApplyState(const State& state)
{
    if (_foldButtonImage != nullptr) {
        _foldButtonImage->SetColor(state._foldButtonColor);
        TransformExtensions::SetLocalScaleY(_foldButtonImage->Transform(), state._foldButtonScaleY);
    }
    if (_valueField != nullptr)
        _valueField->SetColor(state._valueColor);
}

void ReadPageOverlaySectionFoldout::OnToggleChanged(bool unfolded)
{
    if (unfolded == _selected)
        return;
    _selected = unfolded;
    // Stops a running animation first, so that a quick reversal starts from the present height and
    // two tweens don't fight over it.
    _tweener.Kill();
    ApplyState(unfolded ? _unfoldedState : _foldedState);
    // The list must be active before it grows, but takes input only once fully open. When folding
    // it is the other way round: input stops at once and the list stays active until the tween
    // ends.
    if (unfolded) {
        if (_optionsScrollRect != nullptr)
            _optionsScrollRect->GetNode().SetActive(true);
        FocusOnCurrentValue();
    } else if (_canvasGroup != nullptr) {
        _canvasGroup->SetInteractable(false);
    }
    if (_rectTransform == nullptr)
        return;
    const Platform::Vector2 size{_rectTransform->SizeDelta().x, unfolded ? _unfoldedHeight : _foldedHeight};
    _tweener = Platform::TweenBindings::SizeDeltaTo(*_rectTransform, size, _foldDurationSeconds);
    _tweener.OnComplete([this, unfolded] {
        if (unfolded) {
            if (_canvasGroup != nullptr)
                _canvasGroup->SetInteractable(true);
        } else if (_optionsScrollRect != nullptr) {
            _optionsScrollRect->GetNode().SetActive(false);
        }
        _tweener = {};
    });
    _tweener.SetLink(GetNode());
}

void ReadPageOverlaySectionFoldout::OnOptionSelected(const std::string& key, ReadPageOverlayOption& option)
{
    // Picking the current value again does nothing, not even fold.
    if (_settingDropdownValueProvider == nullptr || _settingDropdownValueProvider->GetValue() == key)
        return;
    _settingDropdownValueProvider->SetValue(key);
    // Reads the value back rather than using the key: a provider may put off the change, as the
    // language one does until it is confirmed.
    RefreshValueLabel();
    Fold();
    _selectedOption = &option;
}

} // namespace Orvane::Reader
