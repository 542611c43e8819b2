#pragma once

#include <memory>

#include "src/backend/records/IdResource.h"
#include "src/backend/records/ToonResource.h"

namespace Orvane::Protocol {

// One like or favourite mark; lists of marks are keyed by title, so the id is the title's.
struct MarkableToonResource : IIdResource {
    int createdAt = 0;
    int toonId = 0;
    std::shared_ptr<ToonResource> toon;

    int Id() const override { return toonId; }

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&MarkableToonResource::createdAt, "created_at"),
                            Json::Field(&MarkableToonResource::toonId, "toon_id"),
                            Json::Field(&MarkableToonResource::toon, "toon"));
    }
};

} // namespace Orvane::Protocol
