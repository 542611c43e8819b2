/*
 * Keeps one tab of a strip selected, by taps or by code. A tap reaches OnButtonClick with the
 * button's tab index, and a new selection fades the panels, restyles the buttons and raises the
 * change event; a tap on the selected tab raises the other event instead. Set-up runs from Start
 * on the loop, so the template setters have to be called before that. The index is the key shared
 * by buttons, panels, enabled flags and dots.
 */
#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/core/config/records/TabsOrderConfig.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Platform {
class CanvasGroup;
}

namespace Orvane {

namespace Config {
class GameBalanceController;
}

class TabSelectorButton;

// A tab strip: buttons paired one to one with panels, exactly one of them selected and shown.
// The selected panel cross-fades in; tabs can be disabled (button hidden) or carry a
// new-content dot; the remote order moves the buttons without changing what an index means.
class TabSelector : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "TabSelector";
    static constexpr float DefaultAnimationTime = 0.3f;

    void Inject(Platform::Container& container) override;
    void Start() override;

    // Selects the tab unless it is already selected.
    void SelectTab(int index, bool animate);
    // Enumerators are used by value, so they must be declared in tab index order: in {Library,
    // Catalogue, Home}, Home is tab 2.
    template <class E>
    requires std::is_enum_v<E>
    void SelectTab(E tab, bool animate) { SelectTab(static_cast<int>(tab), animate); }
    int SelectedTabIndex() const { return _selectedTabIndex; }
    // Selects with animation when different.
    void SetSelectedTabIndex(int index) { SelectTab(index, true); }

    // Disabling the selected tab moves the selection to the first enabled one at once, without a
    // fade. Enabling a tab brings its button back but does not reselect it.
    void SetTabEnabled(int index, bool enabled);
    template <class E>
    requires std::is_enum_v<E>
    void SetTabEnabled(E tab, bool enabled) { SetTabEnabled(static_cast<int>(tab), enabled); }
    void SetNewContentIndicatorActive(int index, bool isActive);
    template <class E>
    requires std::is_enum_v<E>
    void SetNewContentIndicatorActive(E tab, bool isActive)
    {
        SetNewContentIndicatorActive(static_cast<int>(tab), isActive);
    }

    // Set-up raises this too, but only when it moves away from index 0, the value held before
    // set-up.
    Platform::Event<>& OnSelectedTabChanged() { return _onSelectedTabChanged; }
    Platform::Event<>& OnAlreadySelectedTabButtonClick() { return _onAlreadySelectedTabButtonClick; }
    bool IsInitialized() const { return _isInitialized; }

    // Template settings.
    void SetTabsOrderConfigId(std::string id) { _tabsOrderConfigId = std::move(id); }
    void SetButtons(std::vector<TabSelectorButton*> buttons);
    void SetTabs(std::vector<Platform::CanvasGroup*> tabs) { _tabs = std::move(tabs); }
    void SetInitialSelectionIndex(int index) { _initialSelectionIndex = index; }
    void SetAnimationTime(float seconds) { _animationTime = seconds; }
    void SetDisableInactiveTabsObjects(bool value) { _disableInactiveTabsObjects = value; }
    void SetGameBalanceController(Config::GameBalanceController* controller) { _gameBalanceController = controller; }

    const std::vector<TabSelectorButton*>& Buttons() const { return _buttons; }
    const std::vector<Platform::CanvasGroup*>& Tabs() const { return _tabs; }

private:
    void ReadTabsOrder();
    void ApplySelection(int index, bool animate);
    // With the default 0.3 s, the outgoing panel reaches alpha 0 at 150 ms and only then does the
    // incoming one rise, reaching 1 at 300 ms.
    void FadeTab(Platform::CanvasGroup& tab, bool selected, bool animate);
    void OnButtonClick(int index);
    bool IsIndexInRange(int index) const;

    Config::GameBalanceController* _gameBalanceController = nullptr;
    std::string _tabsOrderConfigId;
    std::vector<TabSelectorButton*> _buttons;
    std::vector<Platform::CanvasGroup*> _tabs;
    int _initialSelectionIndex = 0;
    float _animationTime = DefaultAnimationTime;
    // While false, a hidden panel's node stays active.
    bool _disableInactiveTabsObjects = false;
    Platform::Event<> _onSelectedTabChanged;
    Platform::Event<> _onAlreadySelectedTabButtonClick;
    int _selectedTabIndex = 0;
    bool _isInitialized = false;
    std::vector<bool> _tabEnabledValues;
    std::optional<Data> _tabsOrderConfigData;
    std::vector<Platform::Subscription> _buttonClicks;
};

} // namespace Orvane
