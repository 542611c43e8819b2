#pragma once

#include <optional>

#include "src/backend/records/ToonTypeSingle.h"

namespace Orvane::Discovery {

// The similar-titles strip.
class IYouMayAlsoLike {
public:
    virtual ~IYouMayAlsoLike() = default;
    // Reloads its list when the type or the excluded title changed.
    virtual void SetContentType(std::optional<Protocol::ToonTypeSingle> contentType,
                                std::optional<int> excludedToonId) = 0;
};

} // namespace Orvane::Discovery
