/*
 * Maps an episode with its parent title, media and content from nested JSON objects. Pointers and
 * lists stay null when their member is absent. A reader therefore goes through content to the
 * member that fits the title's type and checks both for null on the way.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "src/backend/records/AudioResource.h"
#include "src/backend/records/ChapterResource.h"
#include "src/backend/records/IdResource.h"
#include "src/backend/records/MediaResource.h"
#include "src/backend/records/RecordList.h"
#include "src/backend/records/StripResource.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/records/VideoResource.h"

namespace Orvane::Protocol {

// An episode together with its content; only the content of the title's type is filled.
struct EpisodeContentResource : IdResource {
    // Strip, chapter and video are single records, while audio is a list because each entry covers
    // one language and voice. No member here says which kind is filled; that follows from the
    // title's type or from testing for null.
    struct Content {
        std::shared_ptr<StripResource> strip;
        std::shared_ptr<ChapterResource> chapter;
        std::shared_ptr<VideoResource> video;
        RecordList<AudioResource> audio;

        static constexpr auto JsonFields()
        {
            return Json::Fields(Json::Field(&Content::strip, "strip"), Json::Field(&Content::chapter, "chapter"),
                                Json::Field(&Content::video, "video"), Json::Field(&Content::audio, "audio"));
        }
    };

    std::string semanticId;
    std::shared_ptr<ToonResource> toon;
    int number = 0;
    std::string title;
    // Holds 64 bits, whereas EpisodeResource reads the same "released_at" name into an optional
    // int, so copying from here to there narrows the value.
    std::optional<std::int64_t> releasedAt;
    ValueList<std::string> locales;
    ValueList<MediaResource> media;
    std::shared_ptr<Content> content;

    static constexpr auto JsonFields()
    {
        return Json::Extends<IdResource>(Json::Field(&EpisodeContentResource::semanticId, "semantic_id"),
                                         Json::Field(&EpisodeContentResource::toon, "toon"),
                                         Json::Field(&EpisodeContentResource::number, "number"),
                                         Json::Field(&EpisodeContentResource::title, "title"),
                                         Json::Field(&EpisodeContentResource::releasedAt, "released_at"),
                                         Json::Field(&EpisodeContentResource::locales, "locales"),
                                         Json::Field(&EpisodeContentResource::media, "media"),
                                         Json::Field(&EpisodeContentResource::content, "content"));
    }
};

} // namespace Orvane::Protocol
