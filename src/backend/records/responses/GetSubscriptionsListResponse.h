/*
 * A named response type whose payload is a ValueList, not a RecordList, of SubscriptionResource.
 */
#pragma once

#include "src/backend/records/DataResponse.h"
#include "src/backend/records/RecordList.h"
#include "src/backend/records/SubscriptionResource.h"

namespace Orvane::Protocol {

struct GetSubscriptionsListResponse : DataResponse<ValueList<SubscriptionResource>> { };

} // namespace Orvane::Protocol
