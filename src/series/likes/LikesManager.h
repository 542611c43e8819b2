#pragma once

#include "src/backend/requests/catalogue/AddLikeRequest.h"
#include "src/backend/requests/catalogue/ListLikesRequest.h"
#include "src/backend/requests/catalogue/RemoveLikeRequest.h"
#include "src/series/likes/LikesFavoritesManagerOf.h"

namespace Orvane::Series {

// Which titles the account likes.
class LikesManager final : public LikesFavoritesManagerOf<Protocol::ListLikesResponse, Protocol::ListLikesRequest,
                                                          Protocol::AddLikeRequest, Protocol::RemoveLikeRequest> {
public:
    using LikesFavoritesManagerOf::LikesFavoritesManagerOf;
};

} // namespace Orvane::Series
