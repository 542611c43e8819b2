/*
 * Describes a tag with its display data and a type text. The constants at the top give three texts
 * to compare that type with; type itself is a free string, so code that branches on it needs a
 * fallback.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "src/backend/records/IdResource.h"

namespace Orvane::Protocol {

struct TagResource : IdResource {
    static constexpr std::string_view GenreTagType = "genre";
    static constexpr std::string_view GenericTagType = "generic";
    static constexpr std::string_view ContentTypeTag = "content_type";

    std::string semanticId;
    std::string name;
    std::string slug;
    std::string description;
    std::string type;
    // Absent differs from 0; in a direct comparison an empty optional sorts before any number.
    std::optional<int> order;
    std::string color;
    std::string image;

    static constexpr auto JsonFields()
    {
        return Json::Extends<IdResource>(
            Json::Field(&TagResource::semanticId, "semantic_id"), Json::Field(&TagResource::name, "name"),
            Json::Field(&TagResource::slug, "slug"), Json::Field(&TagResource::description, "description"),
            Json::Field(&TagResource::type, "type"), Json::Field(&TagResource::order, "order"),
            Json::Field(&TagResource::color, "color"), Json::Field(&TagResource::image, "image"));
    }
};

} // namespace Orvane::Protocol
