#pragma once

#include <memory>
#include <string_view>

#include "src/backend/records/ToonResource.h"

namespace Orvane::Series {

// A like or favourite toggle of one title.
class ILikesFavoritesToggle {
public:
    // The stored toggles, each with its count beside it.
    static constexpr std::string_view LikesToggleTemplate = "Series/LikesToggle";
    static constexpr std::string_view FavoritesToggleTemplate = "Series/FavoritesToggle";

    virtual ~ILikesFavoritesToggle() = default;
    // Binds the toggle (and its count) to a title, or to none with null.
    virtual void SetToon(std::shared_ptr<Protocol::ToonResource> toon) = 0;
};

} // namespace Orvane::Series
