#pragma once

#include <memory>
#include <string_view>

#include "src/series/IItemCardEpisodeComic.h"

namespace Platform {
class Node;
class TemplateRegistry;
} // namespace Platform

namespace Orvane::Series {

class ContentCategoryTag;
struct ContentCategoryTagSettings;

// The episode and title card templates, with the badge templates they use.
struct CardTemplates {
    static constexpr std::string_view ItemCardEpisodeComic = IItemCardEpisodeComic::TemplatePath;
    static constexpr std::string_view ItemCardEpisodeNovel = "Cards/ItemCardEpisodeNovel";
    static constexpr std::string_view ItemCardEpisodeAudio = "Cards/ItemCardEpisodeAudio";
    static constexpr std::string_view ItemCardToon = "Cards/ItemCardToon";

    // Canvas units of a card across a phone-wide list.
    static constexpr float EpisodeCardWidth = 1032;
    static constexpr float EpisodeCardHeight = 220;
    static constexpr float ToonCardHeight = 760;

    static void Register(Platform::TemplateRegistry& templates);

    // The icon and label of each content type.
    static std::shared_ptr<const ContentCategoryTagSettings> TagSettings();
    // A content-type tag placed in `parent` at its top left.
    static ContentCategoryTag& BuildContentCategoryTag(Platform::Node& parent, float left, float top);
};

} // namespace Orvane::Series
