#pragma once

#include <memory>

#include "src/backend/records/BalancesData.h"
#include "src/backend/records/ToonAccessData.h"
#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// The answer of an unlock: new balances and the title's access afterwards. The body is this
// record itself, without a "data" wrapper.
struct UnlockResponseData {
    std::shared_ptr<BalancesData> balances;
    std::shared_ptr<ToonAccessData> toonAccessData;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&UnlockResponseData::balances, "balances"),
                            Json::Field(&UnlockResponseData::toonAccessData, "toonAccessData"));
    }
};

} // namespace Orvane::Protocol
