#pragma once

#include "src/core/config/ConfigBase.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Orvane {

// One blur: the source size is divided by sizeDivisor, the kernel has samples taps.
struct BlurPlacementConfig {
    std::string id{};
    std::int32_t sizeDivisor = 0;
    std::int32_t samples = 0;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&BlurPlacementConfig::id, "id"),
                            Json::Field(&BlurPlacementConfig::sizeDivisor, "sizeDivisor"),
                            Json::Field(&BlurPlacementConfig::samples, "samples"));
    }
};

// Blur sizes and kernels by placement.
struct BlurConfig final : public Config::ConfigRecord<BlurConfig> {
    BlurPlacementConfig defaultBlurPlacementConfig{};
    std::vector<BlurPlacementConfig> blurPlacementConfigs{};

    static constexpr std::string_view LogChannel = "BlurConfig";

    // The placement of the id (case-sensitive), the default placement for an empty id or the
    // default id in any case; an unknown id is logged and gives the default placement.
    const BlurPlacementConfig& GetConfig(const std::string& id) const;

private:
    mutable std::unordered_map<std::string, std::size_t> _cachedBlurPlacementConfigs;

public:
    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(
            Json::Field(&BlurConfig::defaultBlurPlacementConfig, "defaultBlurPlacementConfig"),
            Json::Field(&BlurConfig::blurPlacementConfigs, "blurPlacementConfigs"));
    }
};

} // namespace Orvane
