/*
 * Keeps one tab of a strip selected and fades between the panels. Buttons, panels and enabled
 * flags are parallel lists joined by index. Start reads the optional order, subscribes to the
 * buttons and applies the first selection without animation; later changes also pass through
 * ApplySelection, which updates the buttons and panels before it raises the change event.
 */
#include "src/screens/tabs/TabSelector.h"

#include "platform/di/Container.h"
#include "platform/tween/TweenBindings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/logging/Vessik.h"
#include "src/screens/tabs/TabSelectorButton.h"

#include <cstddef>

namespace Orvane {

void TabSelector::Inject(Platform::Container& container)
{
    if (_gameBalanceController == nullptr)
        _gameBalanceController = container.TryResolve<Config::GameBalanceController>();
}

void TabSelector::SetButtons(std::vector<TabSelectorButton*> buttons)
{
    _buttons = std::move(buttons);
    // New buttons reset all flags, so tabs have to be disabled after this call.
    _tabEnabledValues.assign(_buttons.size(), true);
}

void TabSelector::Start()
{
    if (_tabs.size() != _buttons.size())
        Vessik::LogError("Buttons and tabs count mismatch", LogChannel);
    if (!_tabsOrderConfigId.empty())
        ReadTabsOrder();
    // Tabs a screen disabled before the first frame stay disabled.
    if (_tabEnabledValues.size() != _buttons.size())
        _tabEnabledValues.assign(_buttons.size(), true);
    _buttonClicks.clear();
    _buttonClicks.reserve(_buttons.size());
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        // A null entry keeps its slot, so the other buttons still match their panels by index.
        if (_buttons[i] == nullptr)
            continue;
        _buttons[i]->SetIndex(static_cast<int>(i));
        _buttonClicks.push_back(_buttons[i]->OnClick().Subscribe([this](int index) { OnButtonClick(index); }));
    }
    const int count = static_cast<int>(_buttons.size());
    if (_tabsOrderConfigData && _tabsOrderConfigData->order) {
        const std::vector<std::int32_t>& order = *_tabsOrderConfigData->order;
        for (std::size_t k = 0; k < order.size(); ++k) {
            // The value is a tab and its place in the list is the position: {2, 0, 1} shows button
            // 2 first, then 0, then 1. Only the sibling order changes; a tab keeps its index.
            const int tab = order[k];
            if (tab >= 0 && tab < count && _buttons[static_cast<std::size_t>(tab)] != nullptr)
                _buttons[static_cast<std::size_t>(tab)]->GetNode().SetSiblingIndex(static_cast<int>(k));
        }
    }
    int start = _tabsOrderConfigData ? _tabsOrderConfigData->initialSelection : _initialSelectionIndex;
    // With no buttons even 0 is out of range, and ApplySelection then returns without selecting.
    if (start < 0 || start >= count) {
        Vessik::LogError("Initial selection index error. Index is " + std::to_string(start) +
                             ". The number of buttons is " + std::to_string(count) +
                             ". The default index value 0 will be used instead.",
                         LogChannel);
        start = 0;
    }
    // Runs before the flag is set, so listeners called by this first selection still see the
    // selector as not initialized.
    ApplySelection(start, false);
    _isInitialized = true;
}

void TabSelector::ReadTabsOrder()
{
    _tabsOrderConfigData.reset();
    if (_gameBalanceController == nullptr)
        return;
    const auto config = _gameBalanceController->GetConfig<TabsOrderConfig>(FirebaseNames::TabsOrderConfig);
    if (!config || !config->data)
        return;
    for (const Data& entry : *config->data) {
        if (entry.tabSelectorId == _tabsOrderConfigId) {
            _tabsOrderConfigData = entry;
            return;
        }
    }
}

void TabSelector::SelectTab(int index, bool animate)
{
    if (!IsIndexInRange(index) || index == _selectedTabIndex)
        return;
    ApplySelection(index, animate);
}

void TabSelector::ApplySelection(int index, bool animate)
{
    if (index < 0 || static_cast<std::size_t>(index) >= _buttons.size())
        return;
    // Checked before anything is touched, so a refused call leaves the old selection whole.
    if (!_tabEnabledValues[static_cast<std::size_t>(index)]) {
        Vessik::LogError("Trying to select tab that's not enabled, this is not supported. SelectTab call will be "
                         "ignored. Index = " +
                             std::to_string(index),
                         LogChannel);
        return;
    }
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        const bool selected = static_cast<int>(i) == index;
        if (_buttons[i] != nullptr)
            _buttons[i]->SetState(selected, animate);
        if (i < _tabs.size() && _tabs[i] != nullptr)
            FadeTab(*_tabs[i], selected, animate);
    }
    // The index is stored before the event, so listeners read the new one; applying the same index
    // again raises nothing.
    if (index != _selectedTabIndex) {
        _selectedTabIndex = index;
        _onSelectedTabChanged.Invoke();
    }
}

void TabSelector::FadeTab(Platform::CanvasGroup& tab, bool selected, bool animate)
{
    // A fade left from an earlier switch would fight over the alpha, and its completion could
    // deactivate a panel that has just been selected again.
    Platform::Tweens::Kill(&tab);
    Platform::Node& node = tab.GetNode();
    if (!animate) {
        tab.SetAlpha(selected ? 1.0f : 0.0f);
        tab.SetBlocksRaycasts(selected);
        if (selected)
            node.SetActive(true);
        else if (_disableInactiveTabsObjects)
            node.SetActive(false);
        return;
    }
    // Neither panel takes input while they cross.
    tab.SetBlocksRaycasts(false);
    // The halves run one after the other: with a time of 0.4, the old panel fades out over the
    // first 0.2 while the new one waits, then fades in over the last 0.2.
    const float half = _animationTime * 0.5f;
    if (selected) {
        node.SetActive(true);
        tab.SetAlpha(0.0f);
        Platform::TweenBindings::FadeTo(tab, 1.0f, half)
            .SetDelay(half)
            .SetEase(Platform::Ease::Linear)
            .SetLink(node)
            .OnComplete([&tab] { tab.SetBlocksRaycasts(true); });
        return;
    }
    // Copied into the callback, which then needs the node but not this selector.
    const bool deactivate = _disableInactiveTabsObjects;
    Platform::TweenBindings::FadeTo(tab, 0.0f, half)
        .SetEase(Platform::Ease::Linear)
        .SetLink(node)
        .OnComplete([&node, deactivate] {
            if (deactivate)
                node.SetActive(false);
        });
}

void TabSelector::OnButtonClick(int index)
{
    if (index == _selectedTabIndex) {
        _onAlreadySelectedTabButtonClick.Invoke();
        return;
    }
    SelectTab(index, true);
}

void TabSelector::SetTabEnabled(int index, bool enabled)
{
    if (!IsIndexInRange(index))
        return;
    const auto slot = static_cast<std::size_t>(index);
    if (_tabEnabledValues[slot] == enabled)
        return;
    _tabEnabledValues[slot] = enabled;
    // The flag is already cleared, so the search can't pick the tab being disabled. The lowest
    // enabled index takes over: with three enabled tabs and 0 selected, disabling 0 selects 1. If
    // none is left, the selection stays.
    if (!enabled && index == _selectedTabIndex) {
        for (std::size_t i = 0; i < _tabEnabledValues.size(); ++i) {
            if (_tabEnabledValues[i]) {
                ApplySelection(static_cast<int>(i), false);
                break;
            }
        }
    }
    if (_buttons[slot] != nullptr)
        _buttons[slot]->GetNode().SetActive(enabled);
}

void TabSelector::SetNewContentIndicatorActive(int index, bool isActive)
{
    if (!IsIndexInRange(index))
        return;
    if (TabSelectorButton* button = _buttons[static_cast<std::size_t>(index)])
        button->SetNewContentIndicatorActive(isActive);
}

bool TabSelector::IsIndexInRange(int index) const
{
    if (index >= 0 && static_cast<std::size_t>(index) < _buttons.size())
        return true;
    // The size becomes an int before the subtraction, since an unsigned 0 - 1 would wrap to a huge
    // number.
    Vessik::LogError("Index out of range: you passed " + std::to_string(index) + ", allowed values are 0.." +
                         std::to_string(static_cast<int>(_buttons.size()) - 1),
                     LogChannel);
    return false;
}

} // namespace Orvane
