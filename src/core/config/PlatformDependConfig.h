#pragma once

#include "src/core/config/IGameBalancePlatformDependentConfig.h"

#include <memory>
#include <string>

namespace Orvane::Config {

template <class T>
class PlatformDependConfig final : public IGameBalancePlatformDependentConfig {
public:
    // When set, the platform's own record is used instead of the default one.
    bool isPlatformDependedConfig = false;
    std::shared_ptr<T> defaultConfig;
    std::shared_ptr<T> iosConfig;
    std::shared_ptr<T> androidConfig;
    std::string firebaseName;
    // An author's note; the app never reads it.
    std::string documentationLink;

    // The app counts as Android, as on the phones it ships for; the iOS record is never read.
    bool TryGetConfigForCurrentPlatform(std::shared_ptr<ConfigBase>& result) const override
    {
        result = isPlatformDependedConfig ? androidConfig : defaultConfig;
        return result != nullptr;
    }

    const std::string& GetFirebaseName() const override { return firebaseName; }

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&PlatformDependConfig::isPlatformDependedConfig, "isPlatformDependedConfig"),
                            Json::Field(&PlatformDependConfig::defaultConfig, "defaultConfig"),
                            Json::Field(&PlatformDependConfig::iosConfig, "iosConfig"),
                            Json::Field(&PlatformDependConfig::androidConfig, "androidConfig"),
                            Json::Field(&PlatformDependConfig::firebaseName, "firebaseName"),
                            Json::Field(&PlatformDependConfig::documentationLink, "documentationLink"));
    }
};

} // namespace Orvane::Config
