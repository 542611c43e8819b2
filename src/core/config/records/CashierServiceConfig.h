#pragma once

#include "src/core/config/ConfigBase.h"

#include <vector>

namespace Orvane::Cashier {

// Pauses before each status check of a transaction; the count is the number of tries.
struct CashierServiceConfig final : public Config::ConfigRecord<CashierServiceConfig> {
    std::vector<float> checkTransactionDelaysSeconds = {3.0f, 3.0f, 6.0f, 12.0f};

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(
            Json::Field(&CashierServiceConfig::checkTransactionDelaysSeconds, "checkTransactionDelaysSeconds"));
    }
};

} // namespace Orvane::Cashier
