#pragma once

#include "src/core/json/JsonField.h"

namespace Orvane::Commerce {

// Whether the account owned premium when its subscription list last changed on this device.
struct PremiumSubscriptionManagerData {
    bool hasPremium = false;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&PremiumSubscriptionManagerData::hasPremium, "hasPremium"));
    }
};

} // namespace Orvane::Commerce
