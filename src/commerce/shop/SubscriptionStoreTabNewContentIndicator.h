/*
 * Declares the component that ties a tab selector's dot to a stored "seen" flag; both the selector
 * and the preferences are held as plain pointers and may be null.
 */
#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

#include <string_view>

namespace Platform {
class Container;
}
namespace Orvane {
class TabSelector;
}
namespace Orvane::StorageSystem {
class AppPreferences;
}

namespace Orvane::Commerce {

// The Subscriptions tab's new-content dot, until the reader has opened that tab once on this device.
class SubscriptionStoreTabNewContentIndicator : public Platform::Component {
public:
    // Stored under this text, so changing it would bring the dot back for readers who have already
    // seen the tab.
    static constexpr std::string_view HasSeenSubscriptionsTabPrefsKey = "HasSeenSubscriptionsTabPrefsKey";

    void Inject(Platform::Container& container) override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    void SetTabSelector(TabSelector* selector) { _tabSelector = selector; }

private:
    void OnSelectedTabChanged();

    TabSelector* _tabSelector = nullptr;
    StorageSystem::AppPreferences* _preferences = nullptr;
    Platform::Subscription _selection;
};

} // namespace Orvane::Commerce
