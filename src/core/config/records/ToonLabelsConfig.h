#pragma once

#include "src/core/config/ConfigBase.h"

namespace Orvane {

// How long before a release the episode cards show their label.
struct ToonLabelsConfig final : public Config::ConfigRecord<ToonLabelsConfig> {
    float maxHoursOffsetToShowUpLabelOnEpisodes = 24.0f;

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(Json::Field(&ToonLabelsConfig::maxHoursOffsetToShowUpLabelOnEpisodes,
                                                             "maxHoursOffsetToShowUpLabelOnEpisodes"));
    }
};

} // namespace Orvane
