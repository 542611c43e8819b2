/*
 * Builds the JSON that describes catalogue titles, episodes, tags and speakers, and the replies
 * that give a reader or player its content. Title and episode objects start from a fixed set of
 * keys and grow by the names in the include list, calling each other for nested records. Pictures
 * go through one helper that lists two sizes, and every address starts with the base address given
 * at construction. Strip, chapter, audio and video replies share the idea of a current position,
 * which is null when there is none. The methods are const and read only the catalogue and the
 * counts held by the object.
 */
#include "devserver/CatalogueJson.h"

#include <ctime>

#include "devserver/HttpHelpers.h"

namespace Quillora::DevServer {

using nlohmann::json;

// The catalogue is kept by reference, so it must outlive this object. The address and both count
// maps are owned here, so later changes to the caller's maps don't show in the output.
CatalogueJson::CatalogueJson(const Catalogue& catalogue, std::string baseUrl, std::map<int, int> likes,
                             std::map<int, int> favorites)
    : _catalogue(catalogue), _baseUrl(std::move(baseUrl)), _likes(std::move(likes)), _favorites(std::move(favorites))
{
}

std::string CatalogueJson::Iso(int64_t seconds)
{
    // The time is written in UTC, which is what the literal Z promises: 0 becomes
    // 1970-01-01T00:00:00Z. That is 20 characters for a four-digit year, well inside the buffer.
    // gmtime_r fills the local tm rather than storage shared between threads.
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

std::string CatalogueJson::ImageUrl(const std::string& name, int width, int height) const
{
    // The path brings its own leading slash, so the base address should not end in one. Name
    // "tag3" at 128 by 128 ends in /content/images/tag3_128_128.webp.
    return _baseUrl + "/content/images/" + name + "_" + std::to_string(width) + "_" + std::to_string(height) + ".webp";
}

json CatalogueJson::Collection(const std::string& owner, const std::string& collection, int width, int height) const
{
    // Size keys are the width followed by one letter; two sizes per collection.
    // Built member by member: braced json lists copy every value once more.
    const std::string uuid = owner + "-" + collection;
    json urls = json::object();
    // Half size comes first, by integer division: a 452 by 678 cover gets the key "226w" with a
    // 226 by 339 picture, then "452w" with the full one.
    urls[std::to_string(width / 2) + "w"] = ImageUrl(uuid, width / 2, height / 2);
    urls[std::to_string(width) + "w"] = ImageUrl(uuid, width, height);
    json j = json::object();
    j["uuid"] = uuid;
    j["collection"] = collection;
    j["url"] = nullptr;
    j["urls"] = std::move(urls);
    return j;
}

json CatalogueJson::ToonMedia(const CatalogueToon& toon) const
{
    const std::string owner = "toon" + std::to_string(toon.id);
    json media = json::array({Collection(owner, "cover_vertical", 452, 678),
                              Collection(owner, "cover_horizontal", 1078, 606), Collection(owner, "sharing", 1200, 630),
                              Collection(owner, "cover_vertical_high_res", 1024, 1536)});
    if (toon.type == "show") {
        // The preview clip: one file for both sizes.
        const std::string clip = _baseUrl + "/content/preview/" + std::to_string(toon.id) + ".mp4";
        for (const auto& [collection, width] :
             {std::pair{"cover_video", 452}, std::pair{"cover_video_high_res", 1024}}) {
            // Collection is reused for its shape and size keys. The height, 803 for width 452
            // after integer division, goes only into picture addresses that the next loop
            // overwrites.
            json video = Collection(owner, collection, width, width * 16 / 9);
            // Iterating by reference over the object visits its values, so the keys "226w" and
            // "452w" stay while both addresses become the clip.
            for (json& url : video["urls"])
                url = clip;
            media.push_back(std::move(video));
        }
    }
    return media;
}

json CatalogueJson::EpisodeMedia(const CatalogueEpisode& episode) const
{
    // The sharing picture is what a share of the episode attaches; the vertical cover is what
    // a comic page's previews show.
    const std::string owner = "episode" + std::to_string(episode.id);
    return json::array({Collection(owner, "cover_vertical", 452, 678), Collection(owner, "cover_horizontal", 1078, 606),
                        Collection(owner, "sharing", 1200, 630)});
}

json CatalogueJson::Tag(const CatalogueTag& tag) const
{
    json j = json::object();
    j["id"] = tag.id;
    j["semantic_id"] = tag.semanticId;
    j["name"] = tag.name;
    j["slug"] = tag.slug;
    j["description"] = tag.description;
    j["type"] = tag.type;
    j["order"] = tag.order;
    j["color"] = tag.color;
    j["image"] = ImageUrl("tag" + std::to_string(tag.id), 128, 128);
    return j;
}

json CatalogueJson::Speaker(const CatalogueSpeaker& speaker) const
{
    return json{{"id", speaker.id},
                {"semantic_id", speaker.semanticId},
                {"name", speaker.name},
                {"avatar", ImageUrl("speaker" + std::to_string(speaker.id), 256, 256)}};
}

// Nesting is bounded: embedded episodes get an empty include list, so they don't embed their title
// again, and the next title can receive only "media" and "tags". Even titles that point to each
// other in a circle therefore end after one step.
json CatalogueJson::Toon(const CatalogueToon& toon, const std::vector<std::string>& include, bool episodeMetadata) const
{
    auto has = [&](const char* name) { return HttpHelpers::Contains(include, name); };
    // An id without an entry counts as 0. The maps are const here, so find is used; operator[]
    // would need to insert.
    auto count = [](const std::map<int, int>& counts, int id) {
        auto it = counts.find(id);
        return it == counts.end() ? 0 : it->second;
    };
    json j = json::object();
    j["id"] = toon.id;
    j["semantic_id"] = toon.semanticId;
    j["story_group_id"] = toon.storyGroupId;
    j["slug"] = toon.slug;
    j["type"] = toon.type;
    j["title"] = toon.title;
    j["description"] = toon.description;
    j["is_completed"] = toon.isCompleted;
    j["released_at"] = toon.releasedAt;
    j["episodes_count"] = toon.episodeIds.size();
    // The stored base and the current count are added: a base of 120 with 3 recorded likes is
    // reported as 123.
    j["likes_count"] = toon.likesBase + count(_likes, toon.id);
    j["favorites_count"] = toon.favoritesBase + count(_favorites, toon.id);
    j["views_count"] = toon.viewsCount;
    j["labels"] = toon.labels;
    if (has("media"))
        j["media"] = ToonMedia(toon);
    // Counted from the real list so that it follows ToonMedia: 4 entries, or 6 for a show with its
    // two video collections.
    if (has("mediaCount"))
        j["media_count"] = ToonMedia(toon).size();
    if (has("mediaExists"))
        j["media_exists"] = true;
    if (has("tags")) {
        json tags = json::array();
        // The lookup is dereferenced directly, so tagIds may hold only ids that the catalogue can
        // find. The same holds for episodeIds below.
        for (int id : toon.tagIds)
            tags.push_back(Tag(*_catalogue.FindTag(id)));
        j["tags"] = std::move(tags);
    }
    if (has("episodes")) {
        json episodes = json::array();
        for (int id : toon.episodeIds)
            episodes.push_back(Episode(*_catalogue.FindEpisode(id), {}, episodeMetadata));
        j["episodes"] = std::move(episodes);
    }
    if (has("contentLocales"))
        j["locales"] = toon.locales;
    if (has("nextToon")) {
        // With no next id, or when the lookup returns null, the key is still written, with a JSON
        // null as its value.
        const CatalogueToon* next = toon.nextToonId ? _catalogue.FindToon(*toon.nextToonId) : nullptr;
        // The dotted names are translated to plain ones for the nested call. They have an effect
        // only when "nextToon" itself is also requested.
        std::vector<std::string> nextInclude;
        if (has("nextToon.media"))
            nextInclude.emplace_back("media");
        if (has("nextToon.tags"))
            nextInclude.emplace_back("tags");
        j["next_toon"] = next ? Toon(*next, nextInclude) : json(nullptr);
    }
    return j;
}

json CatalogueJson::Episode(const CatalogueEpisode& episode, const std::vector<std::string>& include,
                            bool metadata) const
{
    auto has = [&](const char* name) { return HttpHelpers::Contains(include, name); };
    json j{{"id", episode.id},           {"number", episode.number},
           {"title", episode.title},     {"released_at", episode.releasedAt},
           {"locales", episode.locales}, {"semantic_id", episode.semanticId}};
    if (has("media"))
        j["media"] = EpisodeMedia(episode);
    if (has("mediaCount"))
        j["media_count"] = EpisodeMedia(episode).size();
    if (has("mediaExists"))
        j["media_exists"] = true;
    // The empty include list keeps the embedded title to its basic keys, without its episodes, so
    // this can't recurse back here.
    if (has("toon"))
        j["toon"] = Toon(*_catalogue.FindToon(episode.toonId), {});
    if (has("toonCount"))
        j["toon_count"] = 1;
    if (has("toonExists"))
        j["toon_exists"] = true;
    if (metadata) {
        // Starting from an array makes audioDurations an empty list, not null, for titles that
        // aren't audio. Audio titles get one entry per locale, each with the episode's full
        // length.
        json durations = json::array();
        if (_catalogue.FindToon(episode.toonId)->type == "audio")
            for (const auto& locale : episode.locales)
                durations.push_back({{"locale", locale},
                                     {"speaker_id", _catalogue.Speakers()[0].semanticId},
                                     {"max_position", episode.maxPosition}});
        j["metadata"] = json{{"audioDurations", durations}};
    }
    return j;
}

static json Position(std::optional<int> position)
{
    // Position 0 stays 0 and differs from null, so "at the start" and "no position" can be told
    // apart.
    return position ? json(*position) : json(nullptr);
}

json CatalogueJson::Strip(const CatalogueEpisode& episode, std::optional<int> currentPosition, bool v2) const
{
    json slices = json::array();
    // Names and numbers count from 1 while the vector counts from 0. Episode 12 with a first
    // height of 1200 gives uuid "slice12-1" and a file name ending in slice12-1_800_1200.webp. The
    // number is sent as a string.
    for (size_t i = 0; i < episode.sliceHeights.size(); ++i) {
        // The reader takes a slice's size from its file name: ..._<width>_<height>.webp
        const std::string name = "slice" + std::to_string(episode.id) + "-" + std::to_string(i + 1);
        slices.push_back({{"uuid", name},
                          {"number", std::to_string(i + 1)},
                          {"urls", {{"800w", ImageUrl(name, Catalogue::SliceWidth, episode.sliceHeights[i])}}}});
    }
    // The first locale stands for the whole strip, so the episode must have at least one; front()
    // on an empty vector is undefined.
    json j{{"id", episode.id},
           {"locale", episode.locales.front()},
           {"version", 1},
           {"released_at", Iso(episode.releasedAt)},
           {"media", slices}};
    // The flag picks the key names: the same position goes out as current_position together with
    // max_position, or alone as last_slice.
    if (v2) {
        j["current_position"] = Position(currentPosition);
        j["max_position"] = episode.maxPosition;
    } else {
        j["last_slice"] = Position(currentPosition);
    }
    return j;
}

json CatalogueJson::Chapter(const CatalogueEpisode& episode, std::optional<int> currentPosition, bool withText) const
{
    // The text_mesh_pro key is present either way. Without text it is null, and ChapterText isn't
    // called at all.
    return json{{"id", episode.id},
                {"locale", episode.locales.front()},
                {"version", 1},
                {"released_at", Iso(episode.releasedAt)},
                {"text_mesh_pro", withText ? json(_catalogue.ChapterText(episode)) : json(nullptr)},
                {"current_position", Position(currentPosition)},
                {"max_position", episode.maxPosition}};
}

json CatalogueJson::Audio(const CatalogueEpisode& episode, std::optional<int> currentPosition) const
{
    json list = json::array();
    int index = 0;
    for (const auto& locale : episode.locales) {
        // Speakers are handed out in turn and wrap round: with two speakers, the third locale gets
        // the first again. The remainder needs a non-empty speaker list.
        const CatalogueSpeaker& speaker =
            _catalogue.Speakers()[static_cast<size_t>(index++) % _catalogue.Speakers().size()];
        // The index has already been advanced, so it now counts from 1: episode 57 gives ids 571
        // and 572. Ids of different episodes stay distinct up to ten locales each, as the tenth is
        // 580 and episode 58 starts at 581.
        list.push_back({{"id", episode.id * 10 + index},
                        {"locale", locale},
                        {"speaker", Speaker(speaker)},
                        {"version", 1},
                        {"released_at", Iso(episode.releasedAt)},
                        {"current_position", Position(currentPosition)},
                        {"url", _baseUrl + "/content/audio/" + std::to_string(episode.id) + "_" + locale + ".wav"}});
    }
    return list;
}

json CatalogueJson::Video(const CatalogueEpisode& episode, std::optional<int> currentPosition) const
{
    json audio = json::object(), subtitles = json::object();
    for (const auto& locale : episode.locales) {
        // Only "en" is labelled English; every other locale takes the second label, so a further
        // language needs its own case here and in the subtitles.
        audio[locale] = locale == "en" ? "English" : "Español";
        subtitles[locale] = locale == "en" ? "English" : "Español";
    }
    // Both playback manifests sit under this per-episode folder.
    const std::string base = _baseUrl + "/content/video/" + std::to_string(episode.id);
    return json{{"id", episode.id},
                {"available_locales", episode.locales},
                {"locale_breakdown", {{"audio", audio}, {"subtitles", subtitles}}},
                {"version", 1},
                {"released_at", Iso(episode.releasedAt)},
                {"current_position", Position(currentPosition)},
                {"playback", {{"dash", base + "/manifest.mpd"}, {"hls", base + "/master.m3u8"}}},
                {"max_position", episode.maxPosition}};
}

} // namespace Quillora::DevServer
