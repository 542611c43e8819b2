/*
 * Resolves a blur id to its placement in three steps: the default id, then an index from id to
 * list position, then the logged fallback.
 */
#include "src/core/config/records/BlurConfig.h"

#include <algorithm>
#include <cctype>

#include "src/core/logging/Vessik.h"

namespace Orvane {

namespace {

constexpr std::string_view DefaultId = "default_blur_config";

// The size test comes first because std::equal reads b for the whole length of a. The casts keep
// negative char values out of std::tolower, where they are undefined.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

const BlurPlacementConfig& BlurConfig::GetConfig(const std::string& id) const
{
    if (id.empty() || EqualsIgnoringCase(id, DefaultId))
        return defaultBlurPlacementConfig;
    // Built on the first lookup that needs it. It stores positions, not pointers, so they still
    // fit after the record is copied; with a repeated id, try_emplace keeps the first entry.
    if (_cachedBlurPlacementConfigs.empty() && !blurPlacementConfigs.empty()) {
        for (std::size_t i = 0; i < blurPlacementConfigs.size(); ++i)
            if (!_cachedBlurPlacementConfigs.try_emplace(blurPlacementConfigs[i].id, i).second)
                Vessik::LogError("Found duplicate of blur config with id: <" + blurPlacementConfigs[i].id +
                                     ">. Fix config!",
                                 LogChannel);
    }
    const auto found = _cachedBlurPlacementConfigs.find(id);
    if (found != _cachedBlurPlacementConfigs.end())
        return blurPlacementConfigs[found->second];
    Vessik::LogError("Can't find blur config with id: <" + id + ">! Used default.", LogChannel);
    return defaultBlurPlacementConfig;
}

} // namespace Orvane
