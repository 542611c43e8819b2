/*
 * Passes the home config to the category tabs in Start, then wires the tab strip to them. Inject
 * or Construct, and SetParts, have to run before that, because Start reads the controller, the
 * tabs, the selector and the logo button once. Later, focus changes go through the dispatcher to
 * the category tabs, and taps on the logo or on the already selected tab scroll the current feed
 * up.
 */
#include "src/discovery/home/HomeTab.h"

#include "platform/di/Container.h"
#include "platform/ui/Button.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/records/HomeTabConfig.h"
#include "src/core/logging/Vessik.h"
#include "src/discovery/home/HomeTabCategoryTab.h"
#include "src/screens/tabs/TabSelector.h"

namespace Orvane::Discovery {

void HomeTab::Inject(Platform::Container& container)
{
    Construct(container.TryResolve<Config::GameBalanceController>());
}

void HomeTab::Start()
{
    std::shared_ptr<HomeTabConfig> config =
        _gameBalanceController ? _gameBalanceController->GetConfig<HomeTabConfig>(ConfigKey) : nullptr;
    if (config) {
        // Stands in for a missing list so that Init can take a reference; it outlives the loop
        // that uses it.
        const std::vector<SimpleTemplateIdForSlugs> noSimple;
        const auto& simple = config->simpleTemplateIdsForSlugs ? *config->simpleTemplateIdsForSlugs : noSimple;
        // Same order as the Tab enum and _tabs, since one index pairs a config with its tab; a
        // category missing on either side is left uninitialised.
        const std::optional<CategoryConfig>* categories[] = {&config->all, &config->shows, &config->audio,
                                                             &config->toons, &config->novels};
        for (std::size_t i = 0; i < _tabs.size(); ++i)
            if (_tabs[i] && *categories[i])
                _tabs[i]->Init(**categories[i], simple);
    } else if (_gameBalanceController) {
        Vessik::LogError("Unable to read " + std::string(ConfigKey), LogChannel);
    }
    if (!_tabSelector)
        return;
    std::vector<ITabFocusEventsListener*> listeners(_tabs.begin(), _tabs.end());
    // Takes the current focus flag, because OnTabFocusEnter may have run before this dispatcher
    // existed.
    _tabFocusEventsDispatcher = std::make_unique<TabFocusEventsDispatcher>(*_tabSelector, listeners, _hasFocus);
    _alreadySelectedClick = _tabSelector->OnAlreadySelectedTabButtonClick().Subscribe([this] { ScrollToTop(); });
    if (_logoButton)
        _logoClick = _logoButton->onClick.Subscribe([this] { ScrollToTop(); });
}

void HomeTab::OnDestroy()
{
    _alreadySelectedClick.Reset();
    _logoClick.Reset();
    _tabFocusEventsDispatcher.reset();
}

HomeTab::Tab HomeTab::SelectedTab() const
{
    return static_cast<Tab>(_tabSelector ? _tabSelector->SelectedTabIndex() : 0);
}

void HomeTab::SetSelectedTab(Tab tab)
{
    if (_tabSelector)
        _tabSelector->SelectTab(tab, true);
}

Platform::Event<>* HomeTab::OnSelectedTabChanged()
{
    return _tabSelector ? &_tabSelector->OnSelectedTabChanged() : nullptr;
}

void HomeTab::ScrollToTop()
{
    if (HomeTabCategoryTab* category = Category(SelectedTab()))
        AnimateScrollRect(category->BaseScrollRect(), 1);
}

void HomeTab::OnTabFocusEnter()
{
    _hasFocus = true;
    if (_tabFocusEventsDispatcher)
        _tabFocusEventsDispatcher->OnParentFocusEnter();
}

void HomeTab::OnTabFocusLeave()
{
    _hasFocus = false;
    if (_tabFocusEventsDispatcher)
        _tabFocusEventsDispatcher->OnParentFocusLeave();
}

} // namespace Orvane::Discovery
