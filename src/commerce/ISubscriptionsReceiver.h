#pragma once

#include "src/backend/records/RecordList.h"
#include "src/backend/records/SubscriptionResource.h"

namespace Orvane::Commerce {

// Takes the subscriptions a purchase or reward confirmation carried.
class ISubscriptionsReceiver {
public:
    virtual ~ISubscriptionsReceiver() = default;

    virtual void UpdateSubscriptions(const Protocol::ValueList<Protocol::SubscriptionResource>& subscriptions) = 0;
};

} // namespace Orvane::Commerce
