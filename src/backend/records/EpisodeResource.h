/*
 * Maps an episode and the audio lengths in its metadata. A reader goes from metadata to
 * audioDurations, either of which can be null, and finds an entry by its locale and speaker id
 * together.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "src/backend/records/IdResource.h"
#include "src/backend/records/MediaResource.h"
#include "src/backend/records/RecordList.h"
#include "src/core/json/JsonField.h"

namespace Orvane {

// The length of one audio version of an episode, by language and speaker.
struct AudioDurationDto {
    std::string locale;
    std::string speakerId;
    int maxPosition = 0;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&AudioDurationDto::locale, "locale"),
                            Json::Field(&AudioDurationDto::speakerId, "speaker_id"),
                            Json::Field(&AudioDurationDto::maxPosition, "max_position"));
    }
};

// Lies in Orvane, outside Protocol, as AudioDurationDto does, hence the qualified list type.
struct EpisodeMetaData {
    Protocol::ValueList<AudioDurationDto> audioDurations;

    static constexpr auto JsonFields()
    {
        // This name is camelCase in the JSON, unlike the snake_case names inside its entries.
        return Json::Fields(Json::Field(&EpisodeMetaData::audioDurations, "audioDurations"));
    }
};

} // namespace Orvane

namespace Orvane::Protocol {

// A forward declaration is enough for the shared_ptr member and its field entry. The include at
// the end of this header completes the type for code that follows the pointer. It stands last so
// that EpisodeResource is already defined by then, which matters if the two headers include each
// other.
struct ToonResource;

struct EpisodeResource : IdResource {
    std::shared_ptr<ToonResource> toon;
    int number = 0;
    std::string title;
    std::optional<int> releasedAt;
    ValueList<MediaResource> media;
    ValueList<std::string> locales;
    std::string semanticId;
    std::shared_ptr<EpisodeMetaData> metadata;

    static constexpr auto JsonFields()
    {
        return Json::Extends<IdResource>(
            Json::Field(&EpisodeResource::toon, "toon"), Json::Field(&EpisodeResource::number, "number"),
            Json::Field(&EpisodeResource::title, "title"), Json::Field(&EpisodeResource::releasedAt, "released_at"),
            Json::Field(&EpisodeResource::media, "media"), Json::Field(&EpisodeResource::locales, "locales"),
            Json::Field(&EpisodeResource::semanticId, "semantic_id"),
            Json::Field(&EpisodeResource::metadata, "metadata"));
    }
};

} // namespace Orvane::Protocol

#include "src/backend/records/ToonResource.h"
