#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/Catalogue.h"

namespace Quillora::DevServer {

// Writes catalogue records under the content API's JSON names. Made per request: it holds the
// server's address (for content addresses) and the current like and favourite counts.
class CatalogueJson {
public:
    CatalogueJson(const Catalogue& catalogue, std::string baseUrl, std::map<int, int> likes = {},
                  std::map<int, int> favorites = {});

    // `include`: the title's include names ("media", "tags", "episodes", "nextToon", ...);
    // `episodeMetadata`: the "fields[episodes]=metadata" choice for embedded episodes.
    nlohmann::json Toon(const CatalogueToon& toon, const std::vector<std::string>& include,
                        bool episodeMetadata = false) const;
    // `include`: the episode's include names ("media", "toon", "toonCount", ...).
    nlohmann::json Episode(const CatalogueEpisode& episode, const std::vector<std::string>& include,
                           bool metadata) const;
    nlohmann::json Tag(const CatalogueTag& tag) const;
    nlohmann::json Speaker(const CatalogueSpeaker& speaker) const;

    nlohmann::json Strip(const CatalogueEpisode& episode, std::optional<int> currentPosition, bool v2) const;
    nlohmann::json Chapter(const CatalogueEpisode& episode, std::optional<int> currentPosition, bool withText) const;
    nlohmann::json Audio(const CatalogueEpisode& episode, std::optional<int> currentPosition) const;
    nlohmann::json Video(const CatalogueEpisode& episode, std::optional<int> currentPosition) const;

    nlohmann::json ToonMedia(const CatalogueToon& toon) const;
    nlohmann::json EpisodeMedia(const CatalogueEpisode& episode) const;
    std::string ImageUrl(const std::string& name, int width, int height) const;
    const std::string& BaseUrl() const { return _baseUrl; }

private:
    static std::string Iso(int64_t seconds);
    nlohmann::json Collection(const std::string& owner, const std::string& collection, int width, int height) const;

    const Catalogue& _catalogue;
    std::string _baseUrl;
    std::map<int, int> _likes;
    std::map<int, int> _favorites;
};

} // namespace Quillora::DevServer
