#pragma once

#include "src/core/config/ConfigBase.h"

#include <string>

namespace Orvane {

// The product whose coin amount the newsletter offers as its reward.
struct NewsletterConfig final : public Config::ConfigRecord<NewsletterConfig> {
    std::string rewardAmountSku{};

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(Json::Field(&NewsletterConfig::rewardAmountSku, "rewardAmountSku"));
    }
};

} // namespace Orvane
