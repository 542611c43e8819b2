#pragma once

#include "platform/runtime/Subscription.h"
#include "src/commerce/premium/PremiumSubscriptionCarouselBanner.h"

namespace Orvane::Commerce {

class ISubscriptionManager;

// The profile's entry to the premium screen, shown only while premium is not owned.
class PremiumSubscriptionProfileBanner : public PremiumSubscriptionCarouselBanner {
public:
    static constexpr std::string_view TemplatePath = "Banners/PremiumSubscriptionProfileBanner";

    void Inject(Platform::Container& container) override;
    void Start() override;
    void OnDestroy() override;

private:
    void Refresh();

    ISubscriptionManager* _subscriptionManager = nullptr;
    Platform::Subscription _subscriptionsChanged;
};

} // namespace Orvane::Commerce
