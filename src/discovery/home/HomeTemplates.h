#pragma once

#include <string_view>

namespace Platform {
class Node;
class TemplateRegistry;
} // namespace Platform

namespace Orvane::Discovery {

class HomeTab;
struct HomeTabBlocksSettings;

// The home panel, its feeds' blocks and cards, the spotlight screen and the recommendations strip.
struct HomeTemplates {
    static constexpr std::string_view CarouselItem = "Home/CarouselItem";
    static constexpr std::string_view ShowsCarouselItem = "Home/ShowsCarouselItem";
    static constexpr std::string_view NavigationButton = "Home/NavigationButton";
    static constexpr std::string_view EditorsChoiceComic = "Home/Blocks/EditorsChoiceComic";
    static constexpr std::string_view EditorsChoiceNovel = "Home/Blocks/EditorsChoiceNovel";
    static constexpr std::string_view EditorsChoiceShow = "Home/Blocks/EditorsChoiceShow";
    static constexpr std::string_view Spotlight = "Home/Blocks/Spotlight";
    static constexpr std::string_view Ranking = "Home/Blocks/Ranking";
    static constexpr std::string_view Genres = "Home/Blocks/Genres";
    static constexpr std::string_view ComicCard = "Home/Cards/EditorsChoiceComic";
    static constexpr std::string_view EpisodeCard = "Home/Cards/EditorsChoiceEpisode";
    static constexpr std::string_view NovelCard = "Home/Cards/EditorsChoiceNovel";
    static constexpr std::string_view ShowCard = "Home/Cards/EditorsChoiceShow";
    static constexpr std::string_view RankingCard = "Home/Cards/Ranking";
    static constexpr std::string_view TitleCard = "Home/Cards/Title";
    static constexpr std::string_view GenreCard = "Home/Cards/Genre";
    // The simple blocks, by the template id the configuration gives their slugs.
    static constexpr std::string_view ContinueReading = "Home/Simple/ContinueReading";
    static constexpr std::string_view GoWeb = "Home/Simple/GoWeb";
    static constexpr std::string_view InfoBanner = "Home/Simple/InfoBanner";
    static constexpr std::string_view BannersCarousel = "Home/Simple/BannersCarousel";
    static constexpr std::string_view ContinueReadingCard = "Home/Cards/ContinueReading";
    static constexpr std::string_view InfoBannerPanel = "Home/Banners/Info";
    static constexpr std::string_view GoWebBannerPanel = "Home/Banners/GoWeb";
    static constexpr std::string_view InfoPopupScreenId = "home_info_popup";

    // Canvas units.
    static constexpr float CategoryStripHeight = 110;
    static constexpr float CarouselHeight = 640;

    static void Register(Platform::TemplateRegistry& templates);
    // The server block templates by template id.
    static HomeTabBlocksSettings BlocksSettings();
    // Fills the main screen's home panel below its header.
    static HomeTab& BuildHomePanel(Platform::Node& panel, float top);
};

} // namespace Orvane::Discovery
