#pragma once

#include "src/backend/requests/catalogue/AddToonToFavoritesRequest.h"
#include "src/backend/requests/catalogue/ListFavoritesRequest.h"
#include "src/backend/requests/catalogue/RemoveToonFromFavoritesRequest.h"
#include "src/series/likes/LikesFavoritesManagerOf.h"

namespace Orvane::Series {

// Which titles the account keeps as favourites.
class FavoritesManager final
    : public LikesFavoritesManagerOf<Protocol::ListFavoritesResponse, Protocol::ListFavoritesRequest,
                                     Protocol::AddToonToFavoritesRequest, Protocol::RemoveToonFromFavoritesRequest> {
public:
    using LikesFavoritesManagerOf::LikesFavoritesManagerOf;
};

} // namespace Orvane::Series
