#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "src/commerce/store/StoreBank.h"
#include "src/core/config/records/PremiumSubscriptionConfig.h"
#include "src/discovery/home/ICarouselBannersVisibilitySetter.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Orvane::StorageSystem {
class AccountSpecificStorage;
}

namespace Orvane::Commerce {

class ISubscriptionManager;

// Follows premium ownership: celebrates a newly gained premium once per gain on this device and
// hides the premium banner of the home carousel while premium is owned.
class PremiumSubscriptionManager final : public Discovery::ICarouselBannersVisibilitySetter,
                                         public Platform::IInitializable,
                                         public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "PremiumSubscriptionManager";
    static constexpr std::string_view PremiumBannerId = "premium_subscription";

    struct Dependencies {
        ISubscriptionManager& subscriptionManager;
        StorageSystem::AccountSpecificStorage& accountSpecificStorage;
        std::function<std::shared_ptr<PremiumSubscriptionConfig>()> config;
        StoreBank bank;
        // Shows the celebration with the weekly or the yearly crown.
        std::function<void(bool isWeekly)> playCelebration;
    };

    explicit PremiumSubscriptionManager(Dependencies dependencies);

    void Initialize() override;
    void Dispose() override;

    Platform::Event<>& OnBannersVisibilityChanged() override { return _onBannersVisibilityChanged; }
    bool IsBannerHidden(const std::string& bannerId) override;

    // Whether the newest active premium record is a one-week plan.
    bool IsWeekly();

private:
    void OnSubscriptionsChanged();

    Dependencies _d;
    std::shared_ptr<PremiumSubscriptionConfig> _config;
    Platform::Event<> _onBannersVisibilityChanged;
    Platform::Subscription _subscriptionsChanged;
};

} // namespace Orvane::Commerce
