#pragma once

#include "src/backend/records/IBalanceData.h"
#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// Balances after an unlock; unlike the rest of the protocol its members are camelCase.
struct BalancesData : IBalanceData {
    int coinsBalance = 0;
    int adPassBalance = 0;

    int Balance() const override { return coinsBalance; }
    int AdPassBalance() const override { return adPassBalance; }

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&BalancesData::coinsBalance, "coinsBalance"),
                            Json::Field(&BalancesData::adPassBalance, "adPassBalance"));
    }
};

} // namespace Orvane::Protocol
