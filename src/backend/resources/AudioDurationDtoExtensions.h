#pragma once

#include "src/backend/records/EpisodeResource.h"

#include <string>

namespace Orvane::Protocol {

class AudioDurationDtoExtensions final {
public:
    AudioDurationDtoExtensions() = delete;

    // The length as "mm:ss"; hours are not shown.
    static std::string GetFormattedDuration(const AudioDurationDto& duration);
};

} // namespace Orvane::Protocol
