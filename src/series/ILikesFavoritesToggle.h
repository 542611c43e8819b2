#pragma once

#include <memory>

#include "src/backend/records/ToonResource.h"

namespace Orvane::Series {

// A like or favourite toggle of one title.
class ILikesFavoritesToggle {
public:
    virtual ~ILikesFavoritesToggle() = default;
    virtual void SetToon(std::shared_ptr<Protocol::ToonResource> toon) = 0;
};

} // namespace Orvane::Series
