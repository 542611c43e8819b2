/*
 * Independent yes-or-no switches read from JSON, one for each action; none of them implies
 * another.
 */
#pragma once

#include "src/core/config/ConfigBase.h"

namespace Orvane {

// Which actions need a linked login.
struct LoginConfiguration final : public Config::ConfigRecord<LoginConfiguration> {
    // Off by default, like the three below, so a missing key leaves the action open without a
    // login.
    bool isAdPassUnlockLoginRequired = false;
    bool isDailyPassUnlockLoginRequired = false;
    bool isCoinsUnlockLoginRequired = false;
    bool isShopPurchaseLoginRequired = false;
    // The one switch that starts on: the JSON must say false to lift the requirement.
    bool isBotCreateLoginRequired = true;

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(
            Json::Field(&LoginConfiguration::isAdPassUnlockLoginRequired, "isAdPassUnlockLoginRequired"),
            Json::Field(&LoginConfiguration::isDailyPassUnlockLoginRequired, "isDailyPassUnlockLoginRequired"),
            Json::Field(&LoginConfiguration::isCoinsUnlockLoginRequired, "isCoinsUnlockLoginRequired"),
            Json::Field(&LoginConfiguration::isShopPurchaseLoginRequired, "isShopPurchaseLoginRequired"),
            Json::Field(&LoginConfiguration::isBotCreateLoginRequired, "isBotCreateLoginRequired"));
    }
};

} // namespace Orvane
