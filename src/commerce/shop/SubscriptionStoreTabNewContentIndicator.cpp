/*
 * Shows the dot on the Subscriptions tab until that tab is selected, then stores a flag that keeps
 * it off. OnEnable sets the dot from the flag, and a selection listener, added in Start, clears
 * the dot and writes the flag.
 */
#include "src/commerce/shop/SubscriptionStoreTabNewContentIndicator.h"

#include "platform/di/Container.h"
#include "src/core/config/records/StoreTabsConfig.h"
#include "src/core/storage/AppPreferences.h"
#include "src/screens/tabs/TabSelector.h"

#include <string>

namespace Orvane::Commerce {

namespace {
const std::string SeenKey(SubscriptionStoreTabNewContentIndicator::HasSeenSubscriptionsTabPrefsKey);
constexpr int SubscriptionsTab = static_cast<int>(StoreTabId::Subscriptions);
} // namespace

void SubscriptionStoreTabNewContentIndicator::Inject(Platform::Container& container)
{
    _preferences = container.TryResolve<StorageSystem::AppPreferences>();
}

void SubscriptionStoreTabNewContentIndicator::OnEnable()
{
    // A missing flag reads as false, so the dot shows by default.
    if (_tabSelector != nullptr && _preferences != nullptr)
        _tabSelector->SetNewContentIndicatorActive(SubscriptionsTab, !_preferences->GetBool(SeenKey, false));
}

void SubscriptionStoreTabNewContentIndicator::Start()
{
    if (_tabSelector != nullptr)
        _selection = _tabSelector->OnSelectedTabChanged().Subscribe([this] { OnSelectedTabChanged(); });
}

void SubscriptionStoreTabNewContentIndicator::OnDestroy()
{
    _selection.Reset();
}

void SubscriptionStoreTabNewContentIndicator::OnSelectedTabChanged()
{
    if (_tabSelector->SelectedTabIndex() != SubscriptionsTab)
        return;
    // The dot is cleared even without preferences; it then just isn't remembered.
    _tabSelector->SetNewContentIndicatorActive(SubscriptionsTab, false);
    if (_preferences != nullptr)
        _preferences->SetBool(SeenKey, true);
}

} // namespace Orvane::Commerce
