#pragma once

#include "src/commerce/premium/PremiumSubscriptionCarouselBanner.h"

namespace Orvane::Commerce {

// The store's entry to the premium screen.
class PremiumSubscriptionStoreItem : public PremiumSubscriptionCarouselBanner {
public:
    static constexpr std::string_view TemplatePath = "Store/PremiumSubscriptionStoreItem";
};

} // namespace Orvane::Commerce
