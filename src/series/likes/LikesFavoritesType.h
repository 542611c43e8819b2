/*
 * Tells likes from favourites where shared code serves both.
 */
#pragma once

namespace Orvane::Series {

enum class LikesFavoritesType {
    Likes = 0,
    Favorites = 1,
};

} // namespace Orvane::Series
