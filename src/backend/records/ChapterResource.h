/*
 * Maps a chapter record, its id read through the base, into marked-up text with a language, a
 * version, a release time and two positions.
 */
#pragma once

#include <optional>
#include <string>

#include "src/backend/records/IdResource.h"
#include "src/core/util/DateTime.h"

namespace Orvane::Protocol {

// A novel episode's chapter; the text is in the rich-text markup of the app's text component.
struct ChapterResource : IdResource {
    std::string locale;
    int version = 0;
    DateTime releasedAt;
    std::string textMeshPro;
    // Optional, while maxPosition is a plain int: a missing current position stays empty, but a
    // missing maximum reads as 0, so check the maximum before dividing by it.
    std::optional<int> currentPosition;
    int maxPosition = 0;

    static constexpr auto JsonFields()
    {
        return Json::Extends<IdResource>(Json::Field(&ChapterResource::locale, "locale"),
                                         Json::Field(&ChapterResource::version, "version"),
                                         Json::Field(&ChapterResource::releasedAt, "released_at"),
                                         Json::Field(&ChapterResource::textMeshPro, "text_mesh_pro"),
                                         Json::Field(&ChapterResource::currentPosition, "current_position"),
                                         Json::Field(&ChapterResource::maxPosition, "max_position"));
    }
};

} // namespace Orvane::Protocol
