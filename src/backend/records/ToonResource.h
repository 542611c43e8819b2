/*
 * Holds a title with its tags, media and counters, and can embed its episodes and the next title.
 * The record refers to itself through nextToon and to EpisodeResource through a list, so the
 * header forward-declares the episode and includes its header only after the struct is complete.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/backend/records/IdResource.h"
#include "src/backend/records/MediaResource.h"
#include "src/backend/records/RecordList.h"
#include "src/backend/records/TagResource.h"

namespace Orvane::Protocol {

// Enough for the list member below; including the episode header up here would let it see
// ToonResource before that is defined.
struct EpisodeResource;

// A title.
struct ToonResource : IdResource {
    // The same four texts are matched in ToonTypeSingleExtensions::FromString, so a new type has
    // to be added in both places.
    static constexpr std::string_view ComicType = "comic";
    static constexpr std::string_view NovelType = "novel";
    static constexpr std::string_view ShowType = "show";
    static constexpr std::string_view AudioType = "audio";

    std::string semanticId;
    std::string storyGroupId;
    std::string slug;
    std::string type;
    std::string title;
    std::string description;
    bool isCompleted = false;
    std::optional<int> releasedAt;
    RecordList<TagResource> tags;
    ValueList<MediaResource> media;
    RecordList<EpisodeResource> episodes;
    // A separate counter, not derived from episodes, so it can be above 0 while that list is
    // empty.
    int episodesCount = 0;
    int likesCount = 0;
    int favoritesCount = 0;
    int viewsCount = 0;
    // A pointer, because a struct cannot contain itself by value; it starts null, so check it
    // before following. A ring of these pointers would never be freed.
    std::shared_ptr<ToonResource> nextToon;
    ValueList<std::string> labels;
    ValueList<std::string> locales;

    static constexpr auto JsonFields()
    {
        return Json::Extends<IdResource>(
            Json::Field(&ToonResource::semanticId, "semantic_id"),
            Json::Field(&ToonResource::storyGroupId, "story_group_id"), Json::Field(&ToonResource::slug, "slug"),
            Json::Field(&ToonResource::type, "type"), Json::Field(&ToonResource::title, "title"),
            Json::Field(&ToonResource::description, "description"),
            Json::Field(&ToonResource::isCompleted, "is_completed"),
            Json::Field(&ToonResource::releasedAt, "released_at"), Json::Field(&ToonResource::tags, "tags"),
            Json::Field(&ToonResource::media, "media"), Json::Field(&ToonResource::episodes, "episodes"),
            Json::Field(&ToonResource::episodesCount, "episodes_count"),
            Json::Field(&ToonResource::likesCount, "likes_count"),
            Json::Field(&ToonResource::favoritesCount, "favorites_count"),
            Json::Field(&ToonResource::viewsCount, "views_count"), Json::Field(&ToonResource::nextToon, "next_toon"),
            Json::Field(&ToonResource::labels, "labels"), Json::Field(&ToonResource::locales, "locales"));
    }
};

} // namespace Orvane::Protocol

// Titles and episodes embed each other; either header gives both complete records.
#include "src/backend/records/EpisodeResource.h"
