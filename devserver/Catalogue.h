#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Quillora::DevServer {

struct CatalogueTag {
    int id = 0;
    std::string semanticId;
    std::string name;
    std::string slug;
    std::string description;
    std::string type; // "genre", "generic" or "content_type"
    int order = 0;
    std::string color;
};

struct CatalogueSpeaker {
    int id = 0;
    std::string semanticId;
    std::string name;
};

struct CatalogueEpisode {
    int id = 0;
    int toonId = 0;
    int number = 0;
    std::string title;
    std::string semanticId;
    int64_t releasedAt = 0;
    std::vector<std::string> locales;
    bool free = false;
    bool dailyPass = false;
    bool adPass = false;
    // Size of the content in its own position unit: slices, paragraphs or seconds.
    int maxPosition = 0;
    std::vector<int> sliceHeights; // comics: one height per 800-pixel-wide slice
};

struct CatalogueToon {
    int id = 0;
    std::string semanticId;
    std::string storyGroupId;
    std::string slug;
    std::string type; // "comic", "novel", "show" or "audio"
    std::string title;
    std::string description;
    bool isCompleted = false;
    int64_t releasedAt = 0;
    int64_t lastEpisodeAt = 0;
    std::vector<int> tagIds;
    std::vector<int> episodeIds; // in episode-number order
    int viewsCount = 0;
    int likesBase = 0;
    int favoritesBase = 0;
    std::optional<int> nextToonId;
    std::vector<std::string> labels;
    std::vector<std::string> locales;

    // Access and prices.
    int episodePrice = 0;
    int bulkPrice = 0;
    bool subscription = false;
    bool dailyPass = false;
    int dailyPassEpisodes = 0;
    int dailyPassCooldown = 0; // seconds
    int dailyPassTtl = 0; // hours
    bool adPass = false;
    int adPassPrice = 0;
    int adPassEpisodes = 0;
    int adPassCooldown = 0; // seconds
    int adPassTtl = 0; // hours
};

// The content, generated once from a seed: the same seed always gives the same titles,
// episodes, ids and texts.
class Catalogue {
public:
    explicit Catalogue(uint32_t seed);

    const std::vector<CatalogueToon>& Toons() const { return _toons; }
    const std::vector<CatalogueTag>& Tags() const { return _tags; }
    const std::vector<CatalogueSpeaker>& Speakers() const { return _speakers; }

    const CatalogueToon* FindToon(int id) const;
    const CatalogueEpisode* FindEpisode(int id) const;
    const CatalogueTag* FindTag(int id) const;
    // The episode of a title, or null when the id belongs to no episode of that title.
    const CatalogueEpisode* FindEpisodeOf(int toonId, int episodeId) const;

    // Novel chapter: paragraphs in the reader's rich-text markup, one per line.
    std::string ChapterText(const CatalogueEpisode& episode) const;

    static constexpr int SliceWidth = 800;
    static constexpr int FreeEpisodes = 3;

private:
    uint32_t _seed;
    std::vector<CatalogueToon> _toons;
    std::vector<CatalogueEpisode> _episodes;
    std::vector<CatalogueTag> _tags;
    std::vector<CatalogueSpeaker> _speakers;
};

} // namespace Quillora::DevServer
