#include "src/core/config/records/BlurConfig.h"

namespace Orvane {

const BlurPlacementConfig& BlurConfig::GetPlacementConfig(const std::string& id) const
{
    if (!_cacheBuilt) {
        _cachedBlurPlacementConfigs.reserve(blurPlacementConfigs.size());
        for (std::size_t i = 0; i < blurPlacementConfigs.size(); ++i)
            _cachedBlurPlacementConfigs.try_emplace(blurPlacementConfigs[i].id, i);
        _cacheBuilt = true;
    }
    const auto found = _cachedBlurPlacementConfigs.find(id);
    return found == _cachedBlurPlacementConfigs.end() ? defaultBlurPlacementConfig
                                                      : blurPlacementConfigs[found->second];
}

} // namespace Orvane
